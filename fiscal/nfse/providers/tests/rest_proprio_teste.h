// What the tests of the REST, JSON and encrypted own-layout providers (Prescon, SigISSWeb,
// ISSMap, XTRTecnologia) share: the request as its golden file pins it and the
// outside judge of JSON texts (jq). Header-only.
#pragma once

#include <string>

#include "fiscal/nfse/providers/tests/soap_proprio_teste.h"

namespace nfse::teste {

// The municipality of `c` (São Paulo) served again by `provedor`, its production and
// homologation addresses the peer's "/ws/" (a base that the providers' paths follow), with
// the provider section's keys `secao` and the parameters `params`.
inline void MunicipioRest(TCenarioSoap& c, const std::string& provedor,
                          const std::string& secao = "", const std::string& params = "") {
  const std::string base = c.peer.Url() + "/";
  c.t.ServicosIni("[" + provedor + "]\r\n" + secao + "[3550308]\r\nNome=Municipio\r\nUF=SP\r\n"
                  "Provedor=" + provedor + "\r\nProRecepcionar=" + base +
                      "\r\nHomRecepcionar=" + base + "\r\n" +
                      (params.empty() ? "" : "Params=" + params + "\r\n"),
                  3550308);
}

// Method, target, the headers that the provider sets (as received) and the body.
inline std::string PedidoHttp(const qvtest::TPeerRequest& q,
                              std::initializer_list<const char*> cabecalhos = {"Content-Type"},
                              const std::string& corpo = "\x01") {
  std::string s = q.Method + " " + q.Target + "\n";
  for (const char* c : cabecalhos) {
    const std::string v = q.Header(c);
    if (!v.empty()) s += std::string(c) + ": " + v + "\n";
  }
  return s + "\n" + (corpo == "\x01" ? q.Body : corpo) + "\n";
}

// jq -e with `filtro` on the text; ok when jq parses it and the filter is true. `saida` holds
// jq's compact output.
inline TResultado JqFiltro(const std::string& json, const std::string& filtro) {
  qvtest::TTempDir dir;
  const std::string arquivo = dir.File("doc.json");
  qvtest::WriteFile(arquivo, json);
  qvtest::WriteFile(dir.File("filtro.jq"), filtro);
  return Executar("jq -c -e -f '" + dir.File("filtro.jq") + "' '" + arquivo + "'");
}

}  // namespace nfse::teste
