// Root of the framework's object classes: a virtual destructor so containers can delete through it.
#ifndef KES_FRAMEWORK_OBJECT_H
#define KES_FRAMEWORK_OBJECT_H

class CObject {
 public:
  CObject() = default;
  virtual ~CObject() = default;
  CObject(const CObject&) = default;
  CObject& operator=(const CObject&) = default;
};

#endif
