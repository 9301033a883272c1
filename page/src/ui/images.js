// Images of snapshot documents: the page names what it needs once, and shows them after
// the host has prepared them. Other documents load their images directly.
import { setImageSources } from '../render/index.js';
import { post } from './host.js';
import { t } from './i18n.js';

export class SnapshotImages {
  #container;
  #banner;
  #snapshot = null;

  constructor({ container, banner }) {
    this.#container = container;
    this.#banner = banner;
  }

  // Every finished render: the first of a document message, and any re-render of it.
  rendered(message, result) {
    const id = message.snapshotId;
    if (id === undefined) {
      this.#snapshot = null;
      return;
    }
    if (this.#snapshot?.message !== message) {
      this.#snapshot = { message, id, prepared: message.resourcesPrepared === true };
      if (this.#snapshot.prepared) {
        this.#report(message.resourceUnavailable ?? 0, message.resourcesIncomplete === true);
      } else {
        post({ type: 'prepareResources', snapshotId: id, resources: result.imageUrls });
      }
    }
    if (this.#snapshot.prepared) setImageSources(this.#container);
  }

  prepared(reply) {
    if (this.#snapshot?.id !== reply.snapshotId || this.#snapshot.prepared) return;
    this.#snapshot.prepared = true;
    setImageSources(this.#container);
    this.#report(reply.unavailable, false);
  }

  #report(unavailable, incomplete) {
    if (incomplete) this.#banner.add(t('imagesIncomplete'));
    else if (unavailable > 0) this.#banner.add(t('imagesUnavailable', { count: unavailable }));
  }
}
