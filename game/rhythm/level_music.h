#pragma once
// Plays the level's music on the beat clock beside it: the song's beat n sounds at beat n of
// the BeatHolder (n x BeatLength of scaled time after start), so the metronome and the music
// agree and the music speeds up, slows down and stops with the game's time.
#include <string>

#include "engine/core/component.h"

class LevelMusic : public engine::Component {
public:
    // A Standard MIDI File, relative to the content directory (music/<scene>.mid).
    std::string music;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    int _token = 0;
};
