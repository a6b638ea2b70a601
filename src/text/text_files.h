// Line output to the console and to files, line input from files, and the
// read operation of a field list: everything a run reads and writes as
// text.  File failures throw FileError.
#pragma once

#include "text/console.h"
#include "text/field_reader.h"
#include "text/file_path.h"
#include "text/input_file.h"
#include "text/line_sink.h"
#include "text/output_file.h"
#include "text/temporary_names.h"
