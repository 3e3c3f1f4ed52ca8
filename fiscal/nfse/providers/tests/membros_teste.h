// What the tests of the ABRASF members on the local peer share: the services by name, running
// one of them on the component, the request as its golden pins it, the errors as one text and
// the message a body carries as text. Header-only.
#pragma once

#include <string>
#include <vector>

#include "fiscal/nfse/provider/nfsex_utilitarios.h"
#include "fiscal/nfse/provider/tests/nfsex_pipeline_teste.h"
#include "fiscal/nfse/xml/tests/nfsex_xml_teste.h"
#include "tests/peers/tls_peer.h"

namespace nfse::teste {

enum TServico {
  svLote, svSincrono, svGerar, svSituacao, svConsultaLote, svRps, svNfse, svFaixa, svPrestado,
  svTomado, svCancelamento, svSubstituicao
};
inline constexpr const char* kNomesServico[] = {
    "lote", "sincrono", "gerar", "situacao", "consulta-lote", "rps", "nfse", "faixa", "prestado",
    "tomado", "cancelamento", "substituicao"};

using TServicos = std::vector<TServico>;
inline const TServicos kV1 = {svLote, svSituacao, svConsultaLote, svRps, svNfse, svCancelamento};

// Runs the service (the emissions with the notes the component holds, one made when none);
// its response.
inline const TNFSeWebserviceResponse& RodarMembro(TServico s, TCenarioPipeline& t) {
  TRUViNFSeX& n = t.nfse;
  TWebServices& w = n.WebService();
  if ((s == svLote || s == svSincrono || s == svGerar) && n.NotasFiscais().Count() == 0)
    t.Notas(1);
  switch (s) {
    case svLote: n.Emitir("5", meLoteAssincrono, false); return w.Emite;
    case svSincrono: n.Emitir("5", meLoteSincrono, false); return w.Emite;
    case svGerar: n.Emitir("5", meUnitario, false); return w.Emite;
    case svSituacao: n.ConsultarSituacao("P1", "5"); return w.ConsultaSituacao;
    case svConsultaLote: n.ConsultarLoteRps("P1", "5"); return w.ConsultaLoteRps;
    case svRps: n.ConsultarNFSePorRps("1", "A", "1"); return w.ConsultaNFSeporRps;
    case svNfse: n.ConsultarNFSePorNumero("3"); return w.ConsultaNFSe;
    case svFaixa: n.ConsultarNFSePorFaixa("1", "2"); return w.ConsultaNFSe;
    case svPrestado: n.ConsultarNFSeServicoPrestadoPorNumero("3"); return w.ConsultaNFSe;
    case svTomado: n.ConsultarNFSeServicoTomadoPorNumero("3"); return w.ConsultaNFSe;
    case svCancelamento: {
      TInfCancelamento inf;
      inf.NumeroNFSe = "9";
      inf.CodCancelamento = "2";
      inf.MotCancelamento = "Erro & <duplicidade>";
      n.CancelarNFSe(inf);
      return w.CancelaNFSe;
    }
    case svSubstituicao:
      n.SubstituirNFSe("9", "", "2", "Erro no valor", "5");
      return w.SubstituiNFSe;
  }
  return w.Emite;
}

// The request as its golden pins it: an XML comment with the HTTP method, path and headers,
// then the body.
inline std::string PedidoGolden(const qvtest::TPeerRequest& q) {
  std::string c = "<!-- " + q.Method + " " + q.Path + " SOAPAction=[" + q.Header("SOAPAction") +
                  "] Content-Type=[" + q.Header("Content-Type") + "]";
  const std::string a = q.Header("Authorization");
  if (!a.empty()) c += " Authorization=[" + a + "]";
  return c + " -->\n" + q.Body;
}

inline std::string ErrosDaResposta(const TNFSeWebserviceResponse& r) {
  std::string s;
  for (int i = 0; i < r.Erros.Count(); ++i)
    s += r.Erros.Items(i).Codigo + " " + r.Erros.Items(i).Descricao + "\n";
  return s;
}

// The message carried as text inside `elemento` of the request body: a CDATA section as it
// stands, an escaped text with its entities decoded.
inline std::string CargaMembro(const std::string& corpo, const std::string& elemento) {
  const std::size_t tag = corpo.find("<" + elemento + ">");
  if (tag == std::string::npos) return "";
  const std::size_t ini = tag + elemento.size() + 2;
  const std::size_t fim = corpo.find("</" + elemento + ">", ini);
  const std::string texto = corpo.substr(ini, fim - ini);
  if (texto.rfind("<![CDATA[", 0) == 0) return texto.substr(9, texto.size() - 12);
  return DecodificarEntidadesXml(texto);
}

// xmllint's word on whether the text is well-formed XML.
inline TResultado BemFormado(const std::string& xml) {
  qvtest::TTempDir dir;
  const std::string arquivo = dir.File("doc.xml");
  qvtest::WriteFile(arquivo, xml);
  return Executar("xmllint --noout '" + arquivo + "'");
}

}  // namespace nfse::teste
