#pragma once

#include "base/tokens.h"
#include "jobcontrol/job.h"

namespace gado {

/// INT=INT,tag1,tag2
void IntCommand(Job& job, const JobString& line);

/// SECTOR=TOTAL|R3DIV|REGSEC,tag1,tag2
void SectorCommand(Job& job, const JobString& line);

/// SMS=tag1,tag2,d-c
void SmsCommand(Job& job, const JobString& line);

/// AVERAGE=INT|SMS,d-c,d-c...
void AverageCommand(Job& job, const JobString& line);

/// KEYWORD=n...,d-c... Each curve takes the integer at its own place in the line, or else the last one.
void BglCommand(Job& job, const JobString& line);
void IbglCommand(Job& job, const JobString& line);
void SbglCommand(Job& job, const JobString& line);

}  // namespace gado
