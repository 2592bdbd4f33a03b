package android.content.res;

import java.io.Closeable;
import java.io.FileDescriptor;
import java.util.Map;
import java.util.WeakHashMap;

public final class AssetFileDescriptor implements Closeable {
    private static final Map<FileDescriptor, String> names = new WeakHashMap<>();
    private final FileDescriptor descriptor = new FileDescriptor();
    private final long length;

    AssetFileDescriptor(String name, long length) {
        this.length = length;
        synchronized (names) {
            names.put(descriptor, name);
        }
    }

    public FileDescriptor getFileDescriptor() {
        return descriptor;
    }

    public long getStartOffset() {
        return 0;
    }

    public long getLength() {
        return length;
    }

    @Override
    public void close() {}

    // ---- for the stand-ins ----

    public static String nameOf(FileDescriptor descriptor) {
        synchronized (names) {
            return names.get(descriptor);
        }
    }
}
