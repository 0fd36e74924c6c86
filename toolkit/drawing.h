/* Drawing on the current window of the window slots. */
#ifndef TOOLKIT_DRAWING_H
#define TOOLKIT_DRAWING_H

#include <cstdint>

void DrawLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t pen);
void FillRectangle(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t pen);
void SetPens(int32_t foreground, int32_t background);
void MoveTo(int32_t x, int32_t y);

#endif
