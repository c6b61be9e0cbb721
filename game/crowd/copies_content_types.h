#pragma once

// Declares the copy dancers' components and the body rig helpers for content files.
void RegisterCopiesContentTypes();
