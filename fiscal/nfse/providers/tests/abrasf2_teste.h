// What the tests of the ABRASF 2 members on the local peer share: a municipality served by
// the member with the vendor settings of the services INI, and running one service on it.
// Header-only.
#pragma once

#include <string>

#include "fiscal/nfse/provider/tests/nfsex_abrasf_teste.h"
#include "fiscal/nfse/providers/tests/membros_teste.h"

namespace nfse::teste {

inline const TServicos kServicosABRASF2 = {svLote,    svSincrono, svGerar,  svConsultaLote, svFaixa,
                              svRps,     svPrestado, svTomado, svCancelamento, svSubstituicao};

// The vendor's namespace and ISSe's SOAPAction base, which the services INI supplies.
inline constexpr const char* kSoapActionFornecedor = "https://acao.exemplo.invalid/ws";
// The message namespace of the services INI, apart from the service's.
inline constexpr const char* kNsMensagemFornecedor = "https://ns.exemplo.invalid/xsd/nfse_v01.xsd";

// A municipality served by the member, its credentials set, no schema check (the judges run
// apart), no follow-up queries.
struct TCenario2 {
  // `ns` the vendor's NameSpace setting, `params` the municipality's Params.
  explicit TCenario2(const std::string& provedor, const std::string& versao,
                     const std::string& ns = kNsFornecedor, const std::string& params = "") {
    const std::string url = peer.Url();
    t.ServicosIni("[" + provedor + "]\r\nProNameSpace=" + ns + "\r\nHomNameSpace=" + ns +
                      "\r\nProXMLNameSpace=" + kNsMensagemFornecedor +
                      "\r\nHomXMLNameSpace=" + kNsMensagemFornecedor + "\r\nProSoapAction=" +
                      kSoapActionFornecedor + "\r\nHomSoapAction=" + kSoapActionFornecedor +
                      "\r\n[3106200]\r\nNome=Belo Horizonte\r\nUF=MG\r\nProvedor=" + provedor +
                      "\r\nVersao=" + versao + "\r\nProRecepcionar=" + url +
                      "\r\nHomRecepcionar=" + url + "\r\n" +
                      (params.empty() ? "" : "Params=" + params + "\r\n"),
                  3106200);
    TConfiguracoesNFSe& c = t.nfse.Configuracoes();
    c.Geral().SetConsultaAposCancelar(false);
    c.Geral().SetConsultaLoteAposEnvio(false);
    c.Geral().Emitente().WSChaveAcesso = "chave-acesso";
    c.Geral().Emitente().WSChaveAutoriz = "chave-autoriz";
    Provedor().ConfigSchemas().Validar = false;
    peer.Responder(Envelope("<R><return/></R>"));
  }
  TRUViNFSeXProvider& Provedor() { return dynamic_cast<TRUViNFSeXProvider&>(*t.nfse.Provider()); }
  // One fresh note, then the service.
  const TNFSeWebserviceResponse& Rodar(TServico s) {
    if (s == svLote || s == svSincrono || s == svGerar || s == svSubstituicao) {
      t.nfse.NotasFiscais().Clear();
      t.Notas(1);
    }
    return RodarMembro(s, t);
  }

  TPeerABRASF peer;
  TCenarioPipeline t;
};

}  // namespace nfse::teste
