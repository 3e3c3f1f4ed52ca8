#include "fiscal/core/dfe_report.h"
#include "fiscal/nfe/model/nfe.h"
#include "fiscal/nfe/nfe.h"
#include "fiscal/nfe/nfe_notas_fiscais.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"
#include "printing/banded/banded_internal.h"
#include "printing/banded/danfce_internal.h"
#include "printing/base/danfe_classes.h"
#include "printing/base/textos_internal.h"

namespace printing::banded {

namespace {

void Juntar(std::string& s, const std::string& sep, const std::string& parte) {
  if (!rtl::Trim(parte).empty()) s += sep + parte;
}

}  // namespace

std::string EnderecoEmitenteRolo(const nfe::TNFe& n) {
  const nfe::TenderEmit& e = n.Emit.EnderEmit;
  std::string s = e.xLgr;
  Juntar(s, ", ", e.nro);
  Juntar(s, " ", e.xCpl);
  Juntar(s, " ", e.xBairro);
  Juntar(s, " - ", e.xMun);
  Juntar(s, " - ", e.UF);
  if (e.CEP > 0) s += " " + dfe::FormatarCEP(e.CEP);
  Juntar(s, " Fone: ", dfe::FormatarFone(e.fone));
  Juntar(s, " I.E.: ", rtl::Trim(n.Emit.IE));
  return s;
}

std::string EnderecoEmitenteA4(const nfe::TNFe& n) {
  const nfe::TenderEmit& e = n.Emit.EnderEmit;
  std::string s = e.xLgr;
  Juntar(s, ", ", e.nro);
  Juntar(s, " - ", e.xCpl);
  Juntar(s, " - ", e.xBairro);
  Juntar(s, " - ", e.xMun);
  Juntar(s, " - ", e.UF);
  if (e.CEP != 0) s += " - " + dfe::FormatarCEP(e.CEP);
  Juntar(s, " - TEL: ", dfe::FormatarFone(e.fone));
  return s;
}

TLinhasConsumidor LinhasConsumidor(const nfe::TNFe& n) {
  TLinhasConsumidor c;
  const nfe::TDest& d = n.Dest;
  const std::string doc = rtl::Trim(d.CNPJCPF);
  if (!d.idEstrangeiro.empty())
    c.linha = "CONSUMIDOR Id. Estrangeiro: " + d.idEstrangeiro;
  else if (!doc.empty())
    c.linha = doc.size() < 12 ? "CONSUMIDOR CPF: " + dfe::FormatarCPF(doc) : "CONSUMIDOR CNPJ: " + dfe::FormatarCNPJ(doc);
  else
    c.linha = "CONSUMIDOR NÃO IDENTIFICADO";
  if (!d.idEstrangeiro.empty() || !doc.empty()) c.nome = rtl::Trim(d.xNome);
  const nfe::TEnderDest& e = d.EnderDest;
  std::string end;
  for (const std::string& p : {e.xLgr, e.nro, e.xCpl, e.xBairro, e.xMun})
    if (!rtl::Trim(p).empty()) end += (end.empty() ? "" : " ") + rtl::Trim(p);
  c.endereco = end;
  return c;
}

std::string NumeroNFCe(const nfe::TNFe& n, bool formatar) {
  return formatar ? rtl::IntToStrZero(n.Ide.nNF, 9) : std::to_string(n.Ide.nNF);
}

std::string Entrega(const nfe::TNFe& n, const std::string& quebra) {
  const nfe::TEntrega& e = n.Entrega;
  if (rtl::Trim(e.xLgr).empty()) return "";
  std::string s = "INFORMAÇÕES SOBRE A ENTREGA";
  if (!rtl::Trim(e.xNome).empty()) s += quebra + e.xNome;
  const std::string rua = rtl::Trim(e.xLgr);
  std::string end = rua + " " + (rua.empty() ? "" : rtl::Trim(e.nro)) + " " + rtl::Trim(e.xCpl) + " " +
                    rtl::Trim(e.xBairro) + " " + rtl::Trim(e.xMun) + " " + rtl::Trim(e.UF);
  end = rtl::Trim(end);
  if (!end.empty()) s += quebra + end;
  return s;
}

std::string ObservacoesRolo(const TRUViNFeDANFCEClass& d, const nfe::TNFe& n) {
  const std::string brk = d.CaractereQuebraDeLinha();
  std::string s;
  auto entrada = [&](const std::string& t) {
    if (t.empty()) return;
    s += (s.empty() ? "" : "\r") + TrocarQuebra(t, brk, "\r");
  };
  if (d.ImprimeInfContr)
    for (int i = 0; i < n.InfAdic.obsCont.Count(); ++i)
      entrada(n.InfAdic.obsCont.Items(i).xCampo + ": " + n.InfAdic.obsCont.Items(i).xTexto);
  entrada(n.InfAdic.infCpl);
  entrada(Entrega(n, "\r"));
  return s;
}

std::string LinhaTributosRolo(const TRUViNFeDANFCEClass& d, const nfe::TNFe& n) {
  if (d.ImprimeTributos == trbNenhum) return "";
  const double soma = (d.vTribFed + d.vTribEst + d.vTribMun).ToDouble();
  if (d.ImprimeTributos == trbSeparadamente && soma > 0)
    return "Tributos Incidentes Lei Federal 12.741/12 - Total R$ " + Moeda(soma) + " Federal R$ " + Moeda(d.vTribFed) +
           " Estadual R$ " + Moeda(d.vTribEst) + " Municipal R$ " + Moeda(d.vTribMun);
  if (n.Total.ICMSTot.vTotTrib > 0)
    return "Tributos Totais Incidentes(Lei Federal 12.741/12): R$ " + Moeda(n.Total.ICMSTot.vTotTrib);
  return "";
}

const nfe::TNFe& NotaDaImpressao(const TRUViNFeDANFCEClass& d, const nfe::TNFe* ANFe) {
  if (ANFe != nullptr) return *ANFe;
  if (d.RUViNFe() == nullptr) throw nfe::ERUViNFeException("Componente RUViNFe não atribuído");
  return d.RUViNFe()->NotasFiscais().Items(0).NFe();
}

void ParaCadaNotaCarregada(TRUViNFeDANFCEClass& d, const std::function<void(const nfe::TNFe&)>& f) {
  if (d.RUViNFe() == nullptr) throw nfe::ERUViNFeException("Componente RUViNFe não atribuído");
  struct TVolta {
    explicit TVolta(int& i) : i_(i) {}
    ~TVolta() { i_ = 0; }
    int& i_;
  } volta(d.FIndexImpressaoIndividual);
  for (int i = 0; i < d.RUViNFe()->NotasFiscais().Count(); ++i) {
    d.FIndexImpressaoIndividual = i;
    f(d.RUViNFe()->NotasFiscais().Items(i).NFe());
  }
}

double Troco(const nfe::TNFe& n, const TRUViNFeDANFCEClass& d) {
  return n.pag.vTroco != 0 ? n.pag.vTroco.ToDouble() : d.vTroco.ToDouble();
}

std::string UrlConsultaNFCe(const TRUViNFeDANFCEClass& d, const nfe::TNFe& n) {
  if (!n.infNFeSupl->urlChave.empty()) return n.infNFeSupl->urlChave;
  if (d.RUViNFe() == nullptr) return "";
  return d.RUViNFe()->GetURLConsultaNFCe(n.Ide.cUF, n.Ide.tpAmb, n.infNFe.Versao);
}

std::string TextoQRCodeNFCe(const TRUViNFeDANFCEClass& d, const nfe::TNFe& n) {
  // The authorised note's own QR code is what the authority knows; a note from another
  // system can carry one no CSC of ours reproduces.
  if (!rtl::Trim(n.infNFeSupl->qrCode).empty()) return n.infNFeSupl->qrCode;
  if (d.RUViNFe() == nullptr) return "";
  return d.RUViNFe()->GetURLQRCode(n);
}

}  // namespace printing::banded
