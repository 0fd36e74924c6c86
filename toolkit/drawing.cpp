/* Drawing on the window in the current slot of WindowTable through graphics.library: lines,
   filled rectangles, pens and the drawing position. The toolkit's callers draw with these; the
   editor itself does not. */
#include "toolkit/drawing.h"

#include "toolkit/library_set.h"
#include "toolkit/windows.h"

/* NULL while the current slot is empty. */
static struct RastPort *CurrentRastPort(void) {
    struct Window *window = WindowTable.windows[WindowTable.current];
    return window != NULL ? window->RPort : NULL;
}

/* graphics.library takes coordinates as WORD and pens as UBYTE: only the low bits count. */
static WORD Coordinate(int32_t value) {
    return (WORD)(UWORD)(uint32_t)value;
}
static UBYTE Pen(int32_t pen) {
    return (UBYTE)(uint32_t)pen;
}

void DrawLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t pen) {
    struct RastPort *rp = CurrentRastPort();
    if (rp == NULL) {
        return;
    }
    IGraphics->SetAPen(rp, Pen(pen));
    IGraphics->Move(rp, Coordinate(x0), Coordinate(y0));
    IGraphics->Draw(rp, Coordinate(x1), Coordinate(y1));
}

/* Like DrawLine, the three below leave an empty slot alone rather than follow a NULL window. */
void FillRectangle(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t pen) {
    struct RastPort *rp = CurrentRastPort();
    if (rp == NULL) {
        return;
    }
    IGraphics->SetAPen(rp, Pen(pen));
    IGraphics->RectFill(rp, Coordinate(x0), Coordinate(y0), Coordinate(x1), Coordinate(y1));
}

void SetPens(int32_t foreground, int32_t background) {
    struct RastPort *rp = CurrentRastPort();
    if (rp == NULL) {
        return;
    }
    IGraphics->SetAPen(rp, Pen(foreground));
    IGraphics->SetBPen(rp, Pen(background));
}

void MoveTo(int32_t x, int32_t y) {
    struct RastPort *rp = CurrentRastPort();
    if (rp == NULL) {
        return;
    }
    IGraphics->Move(rp, Coordinate(x), Coordinate(y));
}

/* Kept for callers of the drawing layer; see drawing.h. */
void ReservedDrawing1(void) {}
void ReservedDrawing2(void) {}
void ReservedDrawing3(void) {}
void ReservedDrawing4(void) {}
void ReservedDrawing5(void) {}
void ReservedDrawing6(void) {}
void ReservedDrawing7(void) {}
void ReservedDrawing8(void) {}
void ReservedDrawing9(void) {}
void ReservedDrawing10(void) {}
void ReservedDrawing11(void) {}
void ReservedDrawing12(void) {}
void ReservedDrawing13(void) {}
void ReservedDrawing14(void) {}
void ReservedDrawingAt(int32_t, int32_t) {}
int32_t ReservedDrawingValue1(void) {
    return 30;
}
int32_t ReservedDrawingValue2(void) {
    return 30;
}
