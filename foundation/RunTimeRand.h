#pragma once
// The run time's pseudo-random numbers, 0 .. 32767, with a seam that tests can
// hold. Whoever seeds the generator seeds the run time's own (srand).
class RunTimeRand
{
public:
    using Source = int (*)();

    static constexpr int Max = 32767;

    // The next number of the source.
    static int Next();
    // Tests replace the source with their own; null gives the run time's back.
    static void SetSource(Source source);
};
