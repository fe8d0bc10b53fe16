-- The version of the installed scripts; the host compares it with its own content version.
Version = {}

function Version.GetVersion()
  return 3
end

return Version
