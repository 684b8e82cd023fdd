#pragma once
// How a picture box presents itself to assistive technology (private to the platform).
namespace platform {

class Surface;

// Makes every picture box known to the accessibility framework as the box it is; once a program.
void InstallSurfaceAccessibility();
// A screen reader that asked about the widget while it was still being made got the plain
// widget's interface: drops it, so that the box's own is made when next asked.
void RenewSurfaceAccessible(Surface& box);

}  // namespace platform
