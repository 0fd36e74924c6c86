/* What a save keeps beside the settings file, shared by the reader and the writer: the names of
   its temporary and of the backup, the look at a temporary another save may hold, the wait for a
   file another program holds, and the listing of the file's drawer. */
#ifndef SETTINGS_BESIDE_H
#define SETTINGS_BESIDE_H

#include <cstdint>
#include <cstdio>

/* A wait for a file that another program holds lasts at most this many ticks of 1/50 second,
   in pauses of one tick: a save holds its files for a few milliseconds, a program that reads
   the file for as long as it reads it. */
enum { HoldWaitTicks = 150 };

/* Pauses one tick and counts it in *paused; 0, without a pause, once the wait has lasted
   HoldWaitTicks. */
int32_t PauseForHold(int32_t *paused);

/* 1 when a file, and not a drawer or anything else, stands under path. */
int32_t FileStands(const char *path);

/* A new heap text of path followed by suffix, or NULL. */
char *NameBeside(const char *path, const char *suffix);

/* What a look at a temporary found. */
enum LeftoverState {
    LeftoverGone,     /* nothing under the name */
    LeftoverHeld,     /* a save holds it: the save is under way */
    LeftoverTakenCare /* a save cut short left it: it is the file now, or it is gone */
};

/* Looks at the temporary of the file at path that no save may hold any more: a save holding it
   is under way; one no one holds was left by a save cut short. Such a one becomes the file when
   it stands for it (OpenLeftoverInPlace), and is removed otherwise. */
LeftoverState TakeCareOfLeftover(const char *path, const char *temporary);

/* The temporary of the file at path, open for reading, when it stands for the missing file: no
   save holds it, it is whole, and the old file waits under the backup name. NULL otherwise;
   *underWay when a save holds it. */
FILE *OpenLeftoverInPlace(const char *path, int32_t *underWay);

/* Puts right what saves cut short left beside the file at path: a whole temporary with no file
   becomes the file; every other temporary, of this naming and of the earlier ones, and the
   backup go. Nothing is done while a save is under way, unless the caller is that save
   (holding 1): it holds the temporary. */
void TidyBesideFile(const char *path, int32_t holding);

/* 1 when the drawer of path lists an entry of path's name: something stands under the name. */
int32_t NameStands(const char *path);

#endif
