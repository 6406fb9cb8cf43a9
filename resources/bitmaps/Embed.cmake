# Turns every <id>_<name>.bmp of this folder into a byte array of the program,
# found at run time by its resource id. Run as: cmake -DOUT=file.cpp -DDIR=dir -P Embed.cmake
file(GLOB _bmps ${DIR}/*.bmp)
list(SORT _bmps)
set(_arrays "")
set(_table "")
set(_count 0)
foreach(_f ${_bmps})
  get_filename_component(_name ${_f} NAME_WE)
  string(REGEX MATCH "^[0-9]+" _id ${_name})
  if(NOT _id)
    message(FATAL_ERROR "${_f}: the name must start with the resource id")
  endif()
  file(READ ${_f} _hex HEX)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," _bytes "${_hex}")
  string(APPEND _arrays "const uint8_t kBitmap${_id}[] = {${_bytes}};\n")
  string(APPEND _table "    {${_id}, kBitmap${_id}, sizeof kBitmap${_id}},\n")
  math(EXPR _count "${_count} + 1")
endforeach()
file(WRITE ${OUT} "// Generated from resources/bitmaps/*.bmp at build time; do not edit.
#include \"resources/bitmaps/BitmapResources.h\"

namespace {
${_arrays}
const BitmapResource kBitmapTable[${_count}] = {
${_table}};
} // namespace

const BitmapResource* FindBitmapResource(int32_t resourceId) {
    for (const BitmapResource& entry : kBitmapTable) {
        if (entry.id == resourceId)
            return &entry;
    }
    return nullptr;
}
")
