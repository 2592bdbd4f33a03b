package android.os;

public final class Build {
    public static final class VERSION {
        // Not a constant, so the host's version checks stay in its code; the
        // system property "standin.sdk" picks the phone's version.
        public static final int SDK_INT = Integer.getInteger("standin.sdk", 36);
    }
}
