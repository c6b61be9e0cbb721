#pragma once
// Checks the levels' music for `orbdance validate`: every MIDI file under music/ must read,
// and every scene object with a LevelMusic must name a readable file whose tempo is its
// BeatHolder's, so the music and the beat clock agree. Music is read as all content is: a
// regular file inside the content directory, at most 8 MiB; the walk over a scene's objects
// stops at the scene loader's nesting limit.
#include <filesystem>
#include <vector>

#include "engine/content/content_error.h"
#include "game/built_scene_checks.h"

// Checks the files under music/ now, into `problems`; the check returned looks at each scene
// as built (the music and tempo may come from a prefab's parameters) and adds to `problems`,
// which must outlive it.
BuiltSceneCheck LevelMusicCheck(const std::filesystem::path& contentDir,
                                std::vector<engine::content::ContentProblem>& problems);
