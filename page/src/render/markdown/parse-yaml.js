import { load } from 'js-yaml';

// Metadata is plain YAML (no custom tags), with aliases capped so that an alias bomb
// stays small. Its own module: the worker loads it only for documents that start with it.
const MAX_ALIASES = 64;

export function parseYaml(text) {
  return load(text, { maxAliases: MAX_ALIASES });
}
