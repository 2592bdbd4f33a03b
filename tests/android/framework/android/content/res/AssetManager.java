package android.content.res;

import java.io.File;
import java.io.FileNotFoundException;
import java.io.IOException;

// A folder stands in for the package's assets; the native stand-in of
// AAssetManager_fromJava reads the field "folder".
public final class AssetManager {
    private final String folder;

    public AssetManager(String folder) {
        this.folder = folder;
    }

    public String[] list(String path) throws IOException {
        String[] names = new File(folder, path).list();
        if (names == null) throw new IOException("no folder " + path);
        java.util.Arrays.sort(names);
        return names;
    }

    public AssetFileDescriptor openFd(String name) throws IOException {
        File file = new File(folder, name);
        if (name.startsWith("/") || !file.isFile()) throw new FileNotFoundException(name);
        return new AssetFileDescriptor(name, file.length());
    }
}
