/*
 * Fills a caller's rectangle, which must not be null, edge by edge.
 */
#include "widgets/PrintHooks.h"

Rect* SetRectangle(Rect* rect, int32_t left, int32_t top, int32_t right, int32_t bottom) {
    rect->left = left;
    rect->top = top;
    rect->right = right;
    rect->bottom = bottom;
    return rect;
}
