// The host library; its component classes register themselves when it loads.
