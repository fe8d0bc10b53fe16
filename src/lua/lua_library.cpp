// The binding layer library; its parts register themselves when it loads.
