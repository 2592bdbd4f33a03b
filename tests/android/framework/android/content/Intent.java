package android.content;

import java.util.ArrayList;
import java.util.List;

// What an intent carries, readable by the tests as one line.
public class Intent {
    public static final String ACTION_SEND = "android.intent.action.SEND";
    public static final String ACTION_CHOOSER = "android.intent.action.CHOOSER";
    public static final String EXTRA_TEXT = "android.intent.extra.TEXT";

    private final String action;
    private String type;
    private final List<String> extras = new ArrayList<>();
    private Intent inner;

    public Intent(String action) {
        this.action = action;
    }

    public Intent setType(String newType) {
        type = newType;
        return this;
    }

    public Intent putExtra(String name, String value) {
        extras.add(name + "=" + value);
        return this;
    }

    public static Intent createChooser(Intent target, CharSequence title) {
        Intent chooser = new Intent(ACTION_CHOOSER);
        chooser.inner = target;
        return chooser;
    }

    @Override
    public String toString() {
        return action + (type != null ? " " + type : "") + (extras.isEmpty() ? "" : " " + String.join(" ", extras))
                + (inner != null ? " [" + inner + "]" : "");
    }
}
