/*
 * Defines the shared control flags, all clear at program start.
 */
#include "shell/flags.h"

int16_t QuitToTitle = 0;
int16_t LeaveMapFlag = 0;
int16_t ResumeFlag = 0;
uint8_t TutorialSeen = 0;
