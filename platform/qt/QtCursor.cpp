/*
 * Maps B_I_BEAM_CURSOR to Qt's I-beam, other pointers to the arrow.
 */
#include "QtCursor.h"

#include "AppDefs.h"

QCursor QtCursor::Shape(const void* cursor)
{
  if (cursor == B_I_BEAM_CURSOR)
    return QCursor(Qt::IBeamCursor);
  return QCursor(Qt::ArrowCursor);
}
