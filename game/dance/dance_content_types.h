#pragma once

// Declares the dance components for content files.
void RegisterDanceContentTypes();
