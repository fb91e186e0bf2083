// Drawing state and primitives.
// State persists until changed and applies to shapes, images and text alike.
// Vertex transform for every drawn point p of a shape/image/text placed at (x, y):
//   ((p - handle) * scale) rotated clockwise by rotation, + (x, y), + origin, * (display / virtual).
// Images use their own handle (image.h); shapes and text use the handle set here.
#pragma once

namespace platform {

enum BlendMode : int {
  MASKBLEND = 1,   // texels with opacity < 0.5 discarded, the rest drawn opaque
  SOLIDBLEND = 2,  // copied, opacity ignored
  ALPHABLEND = 3,  // mixed by opacity
  LIGHTBLEND = 4,  // additive: dst + src * alpha
  SHADEBLEND = 5,  // multiply: dst * src
};

// Drawing colour; each channel clamped to 0..255. Multiplies every image and glyph texel.
void SetColor(int r, int g, int b);
void GetColor(int& r, int& g, int& b);

// Drawing opacity, clamped to 0..1; multiplies texel opacity.
void SetAlpha(double alpha);
double GetAlpha();

// One of BlendMode; other values are ignored.
void SetBlend(int mode);
int GetBlend();

// Rotation in degrees, clockwise on screen, about the image or shape/text handle.
void SetRotation(double degrees);
double GetRotation();

// Scale about the same pivot as rotation.
void SetScale(double sx, double sy);
void GetScale(double& sx, double& sy);

// Handle of shapes and text: the point of the shape that lands on the drawing position.
void SetHandle(double x, double y);
void GetHandle(double& x, double& y);

// Virtual resolution: (0,0)-(width,height) in drawing units covers the whole display.
// Defaults to the display size when a display opens; setting it also resets the viewport to the
// whole virtual screen. Mouse positions are never converted.
void SetVirtualResolution(double width, double height);
double VirtualResolutionWidth();
double VirtualResolutionHeight();

// Origin added to every drawing position (virtual units, may be fractional).
void SetOrigin(double x, double y);
void GetOrigin(double& x, double& y);

// Viewport: clip rectangle in virtual units, NOT shifted by the origin; also limits Cls.
// A width or height of INT_MAX reaches to the end of however wide a virtual screen; GetViewport
// says INT_MAX for a side longer than an int holds (one a virtual resolution set).
void SetViewport(int x, int y, int width, int height);
void GetViewport(int& x, int& y, int& width, int& height);

// Filled rectangle of width x height with its top-left at (x, y) minus the handle.
void DrawRect(double x, double y, double width, double height);

// Filled ellipse inscribed in the rectangle DrawRect would fill: the pixels whose centres lie inside
// it, turned or not, on every renderer.
void DrawOval(double x, double y, double width, double height);

// Line from (x1, y1) to (x2, y2), both end pixels included (unless drawLastPixel is false).
void DrawLine(double x1, double y1, double x2, double y2, bool drawLastPixel = true);

}  // namespace platform
