---@meta
-- The support scripts every game state opens: value types, frame events and routine helpers.
-- Written by hand beside src/lua/scripts/; vuzozez-apidoc copies it into docs/lua-stubs/ and
-- renders its "-- ##" sections and "---" lines into docs/script-api.md. A test checks that
-- every function the scripts define is described here.

-- ## Vector2
-- A table {x, y} with the metatable `Vector2`; the host gives and takes these for 2D values
-- (UI positions, sizes, anchors). `+`, `-`, unary `-`, `*` by a number, `/` by a number, `==`
-- (within 1e-5) and tostring work. Class reads such as `Vector2.zero` make a new table each time.

---@class Vector2
---@operator add(Vector2): Vector2
---@operator sub(Vector2): Vector2
---@operator unm: Vector2
---@operator mul(number): Vector2
---@operator div(number): Vector2
---@field x number # horizontal component
---@field y number # vertical component
---@field zero Vector2 # (0, 0), a new table on every read
---@field one Vector2 # (1, 1), a new table on every read
---@field up Vector2 # (0, 1)
---@field down Vector2 # (0, -1)
---@field right Vector2 # (1, 0)
---@field left Vector2 # (-1, 0)
Vector2 = {}

--- A new vector; a missing component is 0. `Vector2(x, y)` does the same.
---@param x number?
---@param y number?
---@return Vector2
function Vector2.New(x, y) end

--- The dot product a.x*b.x + a.y*b.y.
---@param a Vector2
---@param b Vector2
---@return number
function Vector2.Dot(a, b) end

--- The length of a - b.
---@param a Vector2
---@param b Vector2
---@return number
function Vector2.Distance(a, b) end

--- The point a + (b - a) * t, with t clamped to 0..1.
---@param a Vector2
---@param b Vector2
---@param t number
---@return Vector2
function Vector2.Lerp(a, b, t) end

--- The length.
---@return number
function Vector2:Magnitude() end

--- The squared length (no square root).
---@return number
function Vector2:SqrMagnitude() end

--- Scales this vector in place to length 1 (to zero when shorter than 1e-5) and returns it.
---@return Vector2
function Vector2:Normalize() end

--- A new table with the same components.
---@return Vector2
function Vector2:Clone() end

--- Sets the components in place (a missing one becomes 0) and returns this vector.
---@param x number?
---@param y number?
---@return Vector2
function Vector2:Set(x, y) end

-- ## Vector3
-- A table {x, y, z} with the metatable `Vector3`; positions, scales and Euler angles (degrees)
-- cross as these. In the UI, x and y are canvas units; z is kept but not drawn. The same
-- operators as Vector2. Class reads such as `Vector3.zero` make a new table each time.

---@class Vector3
---@operator add(Vector3): Vector3
---@operator sub(Vector3): Vector3
---@operator unm: Vector3
---@operator mul(number): Vector3
---@operator div(number): Vector3
---@field x number
---@field y number
---@field z number
---@field zero Vector3 # (0, 0, 0), a new table on every read
---@field one Vector3 # (1, 1, 1)
---@field up Vector3 # (0, 1, 0)
---@field down Vector3 # (0, -1, 0)
---@field right Vector3 # (1, 0, 0)
---@field left Vector3 # (-1, 0, 0)
---@field forward Vector3 # (0, 0, 1)
---@field back Vector3 # (0, 0, -1)
Vector3 = {}

--- A new vector; a missing component is 0. `Vector3(x, y, z)` does the same.
---@param x number?
---@param y number?
---@param z number?
---@return Vector3
function Vector3.New(x, y, z) end

--- The dot product.
---@param a Vector3
---@param b Vector3
---@return number
function Vector3.Dot(a, b) end

--- The cross product a x b.
---@param a Vector3
---@param b Vector3
---@return Vector3
function Vector3.Cross(a, b) end

--- The length of a - b.
---@param a Vector3
---@param b Vector3
---@return number
function Vector3.Distance(a, b) end

--- The point a + (b - a) * t, with t clamped to 0..1.
---@param a Vector3
---@param b Vector3
---@param t number
---@return Vector3
function Vector3.Lerp(a, b, t) end

--- The angle between a and b in degrees (0 to 180); 0 when either is zero.
---@param a Vector3
---@param b Vector3
---@return number
function Vector3.Angle(a, b) end

--- The component-wise product.
---@param a Vector3
---@param b Vector3
---@return Vector3
function Vector3.Scale(a, b) end

--- The length.
---@return number
function Vector3:Magnitude() end

--- The squared length (no square root).
---@return number
function Vector3:SqrMagnitude() end

--- Scales this vector in place to length 1 (to zero when shorter than 1e-5) and returns it.
---@return Vector3
function Vector3:Normalize() end

--- A new vector of length 1 in the same direction; this one is left as it is.
---@return Vector3
function Vector3:Normalized() end

--- A new table with the same components.
---@return Vector3
function Vector3:Clone() end

--- Sets the components in place (a missing one becomes 0) and returns this vector.
---@param x number?
---@param y number?
---@param z number?
---@return Vector3
function Vector3:Set(x, y, z) end

-- ## Color
-- A table {r, g, b, a} with the metatable `Color`, each component from 0 to 1. `*` by a number
-- or a colour (component-wise), `+`, `==` (within 1e-5) and tostring work. Named colours
-- (`Color.white`, `black`, `red`, `green`, `blue`, `yellow`, `gray`, `grey`, `clear`) are new
-- tables on every read.

---@class Color
---@operator add(Color): Color
---@operator mul(number|Color): Color
---@field r number # red, 0 to 1
---@field g number # green, 0 to 1
---@field b number # blue, 0 to 1
---@field a number # opacity, 0 (clear) to 1 (opaque)
---@field white Color
---@field black Color
---@field red Color
---@field green Color
---@field blue Color
---@field yellow Color
---@field gray Color
---@field grey Color
---@field clear Color # (0, 0, 0, 0)
Color = {}

--- A new colour; missing r, g, b are 0 and a missing a is 1. `Color(r, g, b, a)` does the same.
---@param r number?
---@param g number?
---@param b number?
---@param a number?
---@return Color
function Color.New(r, g, b, a) end

--- The colour x + (y - x) * t per component, with t clamped to 0..1.
---@param x Color
---@param y Color
---@param t number
---@return Color
function Color.Lerp(x, y, t) end

-- ## Quaternion
-- A table {x, y, z, w} with the metatable `Quaternion` for rotations. `q1 * q2` combines two
-- rotations (q2 first); `q * v` rotates a Vector3. Angles are in degrees.

---@class Quaternion
---@operator mul(Quaternion): Quaternion
---@field x number
---@field y number
---@field z number
---@field w number
---@field identity Quaternion # no rotation (0, 0, 0, 1), a new table on every read
Quaternion = {}

--- A new quaternion; missing x, y, z are 0 and a missing w is 1 (no rotation).
---@param x number?
---@param y number?
---@param z number?
---@param w number?
---@return Quaternion
function Quaternion.New(x, y, z, w) end

--- The rotation by Euler angles in degrees, applied z, then x, then y. Takes three numbers or
--- one Vector3.
---@param x number|Vector3
---@param y number?
---@param z number?
---@return Quaternion
function Quaternion.Euler(x, y, z) end

--- The rotation by `angle` degrees around `axis` (normalised here); identity for a zero axis.
---@param angle number
---@param axis Vector3
---@return Quaternion
function Quaternion.AngleAxis(angle, axis) end

-- ## Rect
-- A plain table {x, y, width, height} in canvas units, as `UiTransform.rect` gives it: x and y
-- are the lower-left corner relative to the pivot. Scripts pass one as a table literal.

---@class Rect
---@field x number
---@field y number
---@field width number
---@field height number

-- ## UpdateBeat, LateUpdateBeat, FixedUpdateBeat
-- Frame events of type `EventObject`, raised by the host's script looper: `UpdateBeat` every
-- frame with (deltaTime, unscaledDeltaTime) in seconds, `LateUpdateBeat` with no arguments
-- after the frame work, `FixedUpdateBeat` on every physics step with (fixedDeltaTime) = 0.02.
-- A listener is called as `func(obj, ...)` when added with an object, else `func(...)`; an error in one listener is logged with its traceback
-- and the others still run. Adding or removing during a call takes effect from the next call.

---@class EventObject
---@field name string # the event's name, used in error lines
EventObject = {}

---@type EventObject
UpdateBeat = nil
---@type EventObject
LateUpdateBeat = nil
---@type EventObject
FixedUpdateBeat = nil

--- A new event; scripts may make their own and run them with `event:Call(...)` or `event(...)`.
---@param name string
---@return EventObject
function EventObject.New(name) end

--- Adds a listener; adding the same (func, obj) pair again does nothing. Raises an error when
--- func is not a function.
---@param func fun(obj: any, ...)|fun(...)
---@param obj any? # passed as the first argument, usually `self`
function EventObject:Add(func, obj) end

--- Removes the listener added with the same (func, obj) pair; nothing happens when there is none.
---@param func function
---@param obj any?
function EventObject:Remove(func, obj) end

--- The number of listeners, counting those added during the current call.
---@return integer
function EventObject:Count() end

--- Calls every listener with these arguments, in the order they were added.
---@param ... any
function EventObject:Call(...) end

-- ## coroutine
-- Routine helpers on the `coroutine` table. A started coroutine runs at once until its first
-- wait; each wait parks it on an engine routine of the script's component, so it ends when the
-- component is destroyed or its object becomes inactive. The waits raise "a wait outside a
-- coroutine" when called outside one.

--- Runs `f(...)` as a new coroutine until its first wait and returns it; an error is logged as
--- "Lua coroutine error:" with the traceback.
---@param f fun(...)
---@param ... any
---@return thread
function coroutine.start(f, ...) end

--- Waits `seconds` of game time (scaled by Time.timeScale; stops while paused).
---@param seconds number
---@param co thread? # the coroutine to park; the running one when nil
function coroutine.wait(seconds, co) end

--- Waits `frames` frames (1 when nil).
---@param frames integer?
---@param co thread?
function coroutine.step(frames, co) end

--- Waits for the next 0.02 s physics step.
---@param co thread?
function coroutine.waitforfixedupdate(co) end

--- Waits until the end of this frame, after rendering.
---@param co thread?
function coroutine.waitforendofframe(co) end

--- Waits until `condition()` returns true; it is checked once a frame.
---@param condition fun(): boolean
---@param co thread?
function coroutine.waituntil(condition, co) end

--- Stops the coroutine: its pending wait is dropped and it is never resumed. nil does nothing.
---@param co thread?
function coroutine.stop(co) end

--- Whether the coroutine was stopped or has finished.
---@param co thread
---@return boolean
function coroutine.isstopped(co) end

-- ## Routine globals
-- The engine routines the coroutine helpers stand on, set by the script runtime on the
-- component that runs routines (so they end with it). A wait parks the given or the running
-- coroutine and resumes it when due; called outside a coroutine without one, they raise "must
-- be called inside a coroutine (or be given one)".

--- Resumes the coroutine after `seconds` of game time; the caller yields.
---@param seconds number
---@param co thread?
function WaitForSeconds(seconds, co) end

--- Resumes the coroutine after the next physics step.
---@param co thread?
function WaitForFixedUpdate(co) end

--- Resumes the coroutine at the end of this frame, after rendering.
---@param co thread?
function WaitForEndOfFrame(co) end

--- With nil, resumes the coroutine next frame; with a function, once it returns true (checked
--- once a frame).
---@param condition (fun(): boolean)|nil
---@param co thread?
function Yield(condition, co) end

--- Drops the pending wait of a coroutine, or stops the routine a WrapLuaCoroutine id names.
---@param co thread|integer
function StopCoroutine(co) end

--- Calls `f()` now and then once a frame for as long as it returns true; returns an id for
--- StopCoroutine.
---@param f fun(): boolean
---@return integer
function WrapLuaCoroutine(f) end
