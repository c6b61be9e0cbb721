#pragma once

// Declares the crowd components for content files.
void RegisterCrowdContentTypes();
