#pragma once
// How the process's heap treats what it frees.
//
// The server builds and frees large buffers every few passes: a player's save
// stream is some 30 kB, and a real-time backup gathers one for every player
// online. With the C library's default thresholds each large free hands its
// pages back to the system and the next build faults them in again, one page
// at a time, inside the logic pass; measured on a backup of 2,000 players that
// was about seven page faults and over half the gathering's time per player.
// The server keeps what it has freed instead: its heap stays at its
// high-water mark and a steady backup faults in nothing.
//
// Call once, first thing at start, before any thread runs.
void KeepFreedHeap();
