// The components that connect a project to the synthesiser: TSound holds the
// parameters of one sound, TPlaySound requests a note of it, TAudioMixer sets
// the engine's mixer (master volume, channels, global LFOs).
#pragma once

#include <cstdint>
#include <memory>

#include "audio/voice.h"
#include "core/command.h"

namespace vanu {

// Content: the parameter block of one sound. It does nothing by itself; a
// note copies its block into a pool voice when the note starts, so later
// changes to the sound affect only later notes.
//
// Whatever a project holds, a sample is never read outside its bytes: the
// sample count comes from the byte count (an odd last byte of a 16-bit
// sample is left out), a loop start past the end plays silence once the
// sample has played, and a SampleRate of 0 plays like any other rate (the
// rate cancels out of the pitch).
class TSound : public TJComponent {
 public:
  // The block notes start from. Its parameter fields are the properties; its
  // run-time and derived fields stay zero, except SampleData, which holds the
  // sound's own copy of the sample bytes (see NoteTemplate).
  TVoice Voice;
  // The sample bytes as the project holds them (property SampleData).
  TJBinary SampleData = {};

  // Ends the voices reading this sound's sample and drops its queued notes
  // before the copy of the sample, and the block they point to, go away.
  ~TSound() override;

  void DeclareProperties(TJPropertyList& list) override;

  // The block to start a note from. Voices share the sample through a copy
  // the sound owns rather than through the property's blob: the component
  // model frees the blob before the sound's destructor could end the voices
  // that read it. The copy is made when the sound first plays, and again
  // when the property's blob has been replaced since (the voices of the old
  // copy are ended first).
  const TVoice* NoteTemplate();

 private:
  // Ends every voice that reads the copy, drops the queued notes and frees it.
  void ReleaseSample();
  std::unique_ptr<uint8_t[]> SampleCopy;  // the bytes Voice.SampleData points to
  TJBinary CopiedFrom = {};  // the property's blob when the copy was taken
};

// A command: each execution requests one note of Sound on Channel, unless
// the game runs without sound or MinReplayGap has not passed since the last
// play. The note starts at the application's next FlushNotes.
class TPlaySound : public TCommand {
 public:
  static constexpr bool NeedsRunningGame = true;  // plays on the game's synthesiser
  TJComponent* Sound = nullptr;  // a TSound (the reader admits no other class); unset plays nothing
  float NoteNumber = 0;          // 69 is 440 Hz
  int32_t Channel = 0;           // mixer channel 0..15; others are dropped at FlushNotes
  float MinReplayGap = 0;        // seconds between two plays; 0 is no limit

  float LastPlayTime = 0;        // run-time: application Time of the last play; 0 never

  void DeclareProperties(TJPropertyList& list) override;
  void Execute() override;
};

// The engine's mixer settings as properties: each property reads and writes
// a field of the synthesiser's Settings directly, so creating one writes its
// only non-zero default (MasterVolume 1) into the engine, loading writes what
// the project holds, and a change at run time reaches the audio thread at the
// frame's FlushNotes. Settings a project does not hold keep the engine's
// start-up values. The component itself holds nothing.
class TAudioMixer : public TJComponent {
 public:
  void DeclareProperties(TJPropertyList& list) override;
};

}  // namespace vanu
