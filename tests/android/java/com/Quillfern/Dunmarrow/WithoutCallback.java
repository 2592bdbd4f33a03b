package com.Quillfern.Dunmarrow;

// A host class whose callback is an instance method: no static one to find.
public class WithoutCallback {
    public void callBackPlayerStatus(int code) {}
}
