#pragma once

// Registers the embedded pictures (":/pictures/...") and sounds
// (":/sounds/RESOURCE_ID_1xx.wav"). The resources live in a static library,
// whose registration object the linker would otherwise drop: call this once
// at start-up, before the first resource is opened. Calling it again is harmless.
void slots_init_assets();
