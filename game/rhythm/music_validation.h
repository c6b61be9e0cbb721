#pragma once
// Checks the levels' music for `orbdance validate`: every MIDI file under music/ must read,
// and every scene object with a LevelMusic must name a readable file whose tempo is its
// BeatHolder's, so the music and the beat clock agree.
#include <filesystem>
#include <vector>

#include "engine/content/content_error.h"

std::vector<engine::content::ContentProblem> ValidateLevelMusic(const std::filesystem::path& contentDir);
