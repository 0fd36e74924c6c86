/* Drawing on the current window of the window slots. Coordinates reach graphics.library as
   signed 16-bit values and pens as 8-bit values: larger arguments keep only their low bits. */
#ifndef TOOLKIT_DRAWING_H
#define TOOLKIT_DRAWING_H

#include <cstdint>

void DrawLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t pen);
void FillRectangle(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t pen);
void SetPens(int32_t foreground, int32_t background);
void MoveTo(int32_t x, int32_t y);

/* Reserved entry points of the drawing layer. They do nothing (the two value queries answer
   30) and are kept so that callers of the drawing layer built against them still link. */
void ReservedDrawing1(void);
void ReservedDrawing2(void);
void ReservedDrawing3(void);
void ReservedDrawing4(void);
void ReservedDrawing5(void);
void ReservedDrawing6(void);
void ReservedDrawing7(void);
void ReservedDrawing8(void);
void ReservedDrawing9(void);
void ReservedDrawing10(void);
void ReservedDrawing11(void);
void ReservedDrawing12(void);
void ReservedDrawing13(void);
void ReservedDrawing14(void);
void ReservedDrawingAt(int32_t x, int32_t y);
int32_t ReservedDrawingValue1(void);
int32_t ReservedDrawingValue2(void);

#endif
