<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>Wording</name>
    <message numerus="yes">
        <source>%n bytes</source>
        <translation>
            <numerusform>%n byte</numerusform>
            <numerusform>%n bytes</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>Words</name>
    <message numerus="yes">
        <source>Same frame number, clock moved by %n h</source>
        <comment>the camera&apos;s clock was off by whole hours</comment>
        <translation>
            <numerusform>Same frame number, clock moved by %n h</numerusform>
            <numerusform>Same frame number, clock moved by %n h</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln copied and checked.</source>
        <translation>
            <numerusform>%Ln copied and checked.</numerusform>
            <numerusform>%Ln copied and checked.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln already there.</source>
        <translation>
            <numerusform>%Ln already there.</numerusform>
            <numerusform>%Ln already there.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Stopped; %Ln not copied.</source>
        <translation>
            <numerusform>Stopped; %Ln not copied.</numerusform>
            <numerusform>Stopped; %Ln not copied.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln failed:</source>
        <translation>
            <numerusform>%Ln failed:</numerusform>
            <numerusform>%Ln failed:</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln under other names:</source>
        <translation>
            <numerusform>%Ln under another name:</numerusform>
            <numerusform>%Ln under other names:</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Only the first %L1 pictures were taken; %Ln more were left out.</source>
        <translation>
            <numerusform>Only the first %L1 pictures were taken; %Ln more was left out.</numerusform>
            <numerusform>Only the first %L1 pictures were taken; %Ln more were left out.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>connect %1 for %Ln more</source>
        <comment>a share</comment>
        <translation>
            <numerusform>connect %1 for %Ln more</numerusform>
            <numerusform>connect %1 for %Ln more</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>plug in %1 for %Ln more</source>
        <comment>a drive</comment>
        <translation>
            <numerusform>plug in %1 for %Ln more</numerusform>
            <numerusform>plug in %1 for %Ln more</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>connect %1 for %Ln raws</source>
        <comment>a share</comment>
        <translation>
            <numerusform>connect %1 for %Ln raw</numerusform>
            <numerusform>connect %1 for %Ln raws</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>plug in %1 for %Ln raws</source>
        <comment>a drive</comment>
        <translation>
            <numerusform>plug in %1 for %Ln raw</numerusform>
            <numerusform>plug in %1 for %Ln raws</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>With %Ln sidecars (edits and ratings).</source>
        <translation>
            <numerusform>With %Ln sidecar (edits and ratings).</numerusform>
            <numerusform>With %Ln sidecars (edits and ratings).</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Look Harder read the capture time of %Ln raws.</source>
        <translation>
            <numerusform>Look Harder read the capture time of %Ln raw.</numerusform>
            <numerusform>Look Harder read the capture time of %Ln raws.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>tolvane::Copies</name>
    <message numerus="yes">
        <source>%Ln copies, %1 each</source>
        <comment>a file size</comment>
        <translation>
            <numerusform>%Ln copy, %1</numerusform>
            <numerusform>%Ln copies, %1 each</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln sidecars</source>
        <comment>edits and ratings beside the raw</comment>
        <translation>
            <numerusform>%Ln sidecar</numerusform>
            <numerusform>%Ln sidecars</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>tolvane::DriveBar</name>
    <message numerus="yes">
        <source>%Ln raws known.</source>
        <translation>
            <numerusform>%Ln raw known.</numerusform>
            <numerusform>%Ln raws known.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n drives connected.</source>
        <translation>
            <numerusform>%n drive connected.</numerusform>
            <numerusform>%n drives connected.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln folders</source>
        <translation>
            <numerusform>%Ln folder</numerusform>
            <numerusform>%Ln folders</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln new raws</source>
        <translation>
            <numerusform>%Ln new raw</numerusform>
            <numerusform>%Ln new raws</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n NAS drives aren&apos;t connected</source>
        <translation>
            <numerusform>%n NAS drive isn&apos;t connected</numerusform>
            <numerusform>%n NAS drives aren&apos;t connected</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n need a look</source>
        <comment>drives whose read failed</comment>
        <translation>
            <numerusform>%n needs a look</numerusform>
            <numerusform>%n need a look</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n NAS drives aren&apos;t answering</source>
        <translation>
            <numerusform>%n NAS drive isn&apos;t answering</numerusform>
            <numerusform>%n NAS drives aren&apos;t answering</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>tolvane::DriveList</name>
    <message numerus="yes">
        <source>Reading: %Ln folders, %1</source>
        <comment>then the folder being read, or &quot;starting&quot;</comment>
        <translation>
            <numerusform>Reading: %Ln folder, %1</numerusform>
            <numerusform>Reading: %Ln folders, %1</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln raws, looked %1</source>
        <comment>when, as &quot;yesterday&quot; or &quot;3 hours ago&quot;</comment>
        <translation>
            <numerusform>%Ln raw, looked %1</numerusform>
            <numerusform>%Ln raws, looked %1</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n folders wouldn&apos;t open</source>
        <translation>
            <numerusform>%n folder wouldn&apos;t open</numerusform>
            <numerusform>%n folders wouldn&apos;t open</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>tolvane::FolderPanel</name>
    <message numerus="yes">
        <source>Choose a folder for %n raws. Nothing is overwritten.</source>
        <translation>
            <numerusform>Choose a folder for %n raw. Nothing is overwritten.</numerusform>
            <numerusform>Choose a folder for %n raws. Nothing is overwritten.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>tolvane::ItemList</name>
    <message numerus="yes">
        <source>Copy %n to a Folder…</source>
        <translation>
            <numerusform>Copy %n to a Folder…</numerusform>
            <numerusform>Copy %n to a Folder…</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln found in the shoot</source>
        <comment>names of a list</comment>
        <translation>
            <numerusform>%Ln found in the shoot</numerusform>
            <numerusform>%Ln found in the shoot</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln only elsewhere</source>
        <comment>names of a list</comment>
        <translation>
            <numerusform>%Ln only elsewhere</numerusform>
            <numerusform>%Ln only elsewhere</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln not found</source>
        <comment>names of a list</comment>
        <translation>
            <numerusform>%Ln not found</numerusform>
            <numerusform>%Ln not found</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>tolvane::ListPanel</name>
    <message numerus="yes">
        <source>%Ln names</source>
        <translation>
            <numerusform>%Ln name</numerusform>
            <numerusform>%Ln names</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln more lines hold none.</source>
        <translation>
            <numerusform>%Ln more line holds none.</numerusform>
            <numerusform>%Ln more lines hold none.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>tolvane::Missing</name>
    <message numerus="yes">
        <source>Looked on %n connected drives.</source>
        <translation>
            <numerusform>Looked on %n connected drive.</numerusform>
            <numerusform>Looked on %n connected drives.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>tolvane::ResultView</name>
    <message numerus="yes">
        <source>%Ln other raws have the same number but a different photograph</source>
        <translation>
            <numerusform>%Ln other raw has the same number but a different photograph</numerusform>
            <numerusform>%Ln other raws have the same number but a different photograph</numerusform>
        </translation>
    </message>
</context>
</TS>
