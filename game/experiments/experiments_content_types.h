#pragma once

// Declares the experiment components (fish school, gizmo test, placeholders) for content files.
void RegisterExperimentsContentTypes();
