// Brings a heading or a link target to the top of the view and holds it there while the
// chunks around it are laid out for the first time: until then their heights are
// estimates, and each one that gets its real height moves what lies below it. The hold
// ends at the reader's first wheel, key, touch or press, at any scroll that is not its
// own, and once the layout has kept still for a while.
const STILL_MS = 1000;
const LONGEST_HOLD_MS = 10_000;
const READER_INPUT = ['wheel', 'pointerdown', 'keydown', 'touchstart'];
// A glide the browser ended without a scrollend (nothing left to scroll) is over once
// the view has not moved for this many frames.
const STALLED_FRAMES = 3;

export class Landing {
  #scroller;
  #hold = null;

  constructor(scroller) {
    this.#scroller = scroller;
    const release = () => this.release();
    for (const type of READER_INPUT) window.addEventListener(type, release, { capture: true, passive: true });
  }

  // behavior 'smooth' glides there first; the corrections after it are instant.
  land(element, behavior = 'instant') {
    this.release();
    const now = performance.now();
    const hold = {
      element, started: now, lastMove: now, gliding: behavior === 'smooth', lastTop: NaN, stalled: 0, left: null, frame: 0,
    };
    this.#hold = hold;
    // The hold is the anchoring while it lasts. The browser's own picks a node of its
    // choosing, which may lie below the target: a chunk growing between the two would then
    // move view and target together, as a reader's scroll does.
    this.#scroller.style.overflowAnchor = 'none';
    const step = this.#step(element);
    if (step === 0) hold.gliding = false;
    this.#scroller.scrollBy({ top: step, behavior });
    if (hold.gliding) {
      this.#scroller.addEventListener('scrollend', () => { hold.gliding = false; }, { once: true });
    } else {
      hold.left = this.#where(element);
    }
    hold.frame = requestAnimationFrame(() => this.#keep(hold));
  }

  release() {
    if (!this.#hold) return;
    cancelAnimationFrame(this.#hold.frame);
    this.#hold = null;
    this.#scroller.style.overflowAnchor = '';
  }

  // Whole pixels, rounded so the target's top ends at most a pixel below the view's top,
  // never above it.
  #step(element) {
    return Math.floor(element.getBoundingClientRect().top - this.#scroller.getBoundingClientRect().top);
  }

  #where(element) {
    return { top: this.#scroller.scrollTop, target: element.getBoundingClientRect().top };
  }

  #keep(hold) {
    if (this.#hold !== hold) return;
    const now = performance.now();
    if (!hold.element.isConnected || now - hold.started > LONGEST_HOLD_MS) return this.release();
    if (hold.gliding) {
      const top = this.#scroller.scrollTop;
      hold.stalled = top === hold.lastTop ? hold.stalled + 1 : 0;
      hold.lastTop = top;
      hold.gliding = hold.stalled < STALLED_FRAMES;
      hold.lastMove = now;
    } else {
      const here = this.#where(hold.element);
      // The view moved and the target moved with it, as with any scroll but ours: whoever
      // scrolled (the find bar, a restored place) has the view now. A chunk changing
      // height moves the target alone.
      if (hold.left) {
        const scrolled = here.top - hold.left.top;
        if (Math.abs(scrolled) >= 1 && Math.abs(here.target - hold.left.target + scrolled) < 1) return this.release();
      }
      const step = this.#step(hold.element);
      if (step !== 0) {
        this.#scroller.scrollBy({ top: step, behavior: 'instant' });
        // At the end of the document the target cannot rise further; that is still.
        if (this.#scroller.scrollTop !== here.top) hold.lastMove = now;
      }
      if (now - hold.lastMove > STILL_MS) return this.release();
      hold.left = this.#where(hold.element);
    }
    hold.frame = requestAnimationFrame(() => this.#keep(hold));
  }
}
