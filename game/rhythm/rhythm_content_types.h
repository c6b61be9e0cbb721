#pragma once

// Declares the beat clock, the level's music and the sound components for content files.
void RegisterRhythmContentTypes();
