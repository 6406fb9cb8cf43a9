#!/usr/bin/env bash
# The frame folders sit below the business tier: none of their files may
# include a header of data/ or of a subsystem folder.
set -u
src="$1/src"
tier='data|catalogue|order|tables|billing|printing|staff|payments|manager|delivery|agenda|inventory|app'
hits=$(grep -rnE "^[[:space:]]*#[[:space:]]*include[[:space:]]*\"($tier)/" \
  "$src/platform" "$src/base" "$src/display" "$src/widgets" "$src/link" 2>/dev/null)
if [ -n "$hits" ]; then
  echo "frame files that include a business-tier header:"
  echo "$hits"
  exit 1
fi
echo "layering: frame folders include no business-tier header"
# The desktop launcher is its own program on the platform layer alone (and
# the glyph art of the resources).
hits=$(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$src/launcher" 2>/dev/null |
  grep -vE '#[[:space:]]*include[[:space:]]*"(platform|launcher)/|"resources/Glyphs\.h"')
if [ -n "$hits" ]; then
  echo "launcher files that include more than the platform layer:"
  echo "$hits"
  exit 1
fi
echo "layering: the launcher includes only the platform layer"
