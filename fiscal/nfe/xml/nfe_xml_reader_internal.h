// Helpers shared by the .cpp files of the NF-e reader (nfe_xml_reader*.cpp). Not for use
// outside fiscal/nfe/xml.
#pragma once

#include <string>

namespace nfe::leitura {

// While one lives, the thread's leaf reads remember which names each group may hold, so the
// many optional fields a note leaves out are found absent without a walk of the group. The
// trees read must not change meanwhile; every start and end forgets what was remembered.
class TEscopoLeitura {
public:
  TEscopoLeitura();
  ~TEscopoLeitura();
  TEscopoLeitura(const TEscopoLeitura&) = delete;
  TEscopoLeitura& operator=(const TEscopoLeitura&) = delete;
};

// A table converter of the model's enumerations, which never raises: an empty or unlisted
// text gives the value its table names for it.
template <class E>
E Tabela(E (*converter)(bool&, const std::string&), const std::string& texto) {
  bool ok = false;
  return converter(ok, texto);
}

}  // namespace nfe::leitura
