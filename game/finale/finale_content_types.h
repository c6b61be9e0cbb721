#pragma once

// Declares the finale components for content files.
void RegisterFinaleContentTypes();
