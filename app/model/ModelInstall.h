#pragma once

// Installs what the model provides to the layers below it through their interfaces (the
// carousel badge's description of feed items, ads, topics and audio banners). Called once
// at start-up, before the first screen; calling it again changes nothing.
void installModel();
