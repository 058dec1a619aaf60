#include "path/path_segments.h"

PathChannel x_channel;
PathChannel y_channel;
PathChannel z_channel;
PathChannel twist_channel;
double segment_start;
double segment_end;
double segment_t;

// TODO(path): the algorithms.
void init_path() {}

void start_segment() {}

void update_segment_parameter() {}

void advance_path() {}
