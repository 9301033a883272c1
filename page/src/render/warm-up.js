// Loading the worker script early keeps it off the first document's path.
import { warmUp } from './worker-client.js';

warmUp();
