#include "fiscal/nfe/xml/nfe_xml_writer.h"

#include "platform/brasil/ufs.h"

#include <cstdio>
#include <memory>
#include <string>

#include "fiscal/core/dfe_util.h"
#include "fiscal/core/xml_base.h"
#include "fiscal/nfe/xml/nfe_xml_writer_internal.h"
#include "platform/brasil/ufs.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace nfe {

namespace escrita {

void AnexarNos(dfe::TRUViXmlNode& pai, TNosXml nos) {
  for (TNoXml& no : nos) pai.AppendLeaf(std::move(no));
}

std::string DataHoraSemFuso(rtl::TDateTime dt) {
  int ano = 0, mes = 0, dia = 0, hora = 0, minuto = 0, segundo = 0, ms = 0;
  rtl::DecodeDateTime(dt, ano, mes, dia, hora, minuto, segundo, ms);
  char texto[32];
  std::snprintf(texto, sizeof texto, "%04d-%02d-%02dT%02d:%02d:%02d", ano, mes, dia, hora, minuto,
                segundo);
  return texto;
}

namespace {


}  // namespace

std::string FusoHorarioUF(const dfe::TTimeZoneConf& tz, int cUF, rtl::TDateTime momento) {
  return dfe::FusoHorarioDaUF(tz, brasil::UFDoCodigo(cUF), momento);
}

std::string DataHoraComFuso(rtl::TDateTime dt, int cUF, const dfe::TTimeZoneConf& tz) {
  return DataHoraSemFuso(dt) + FusoHorarioUF(tz, cUF, dt);
}

std::string DataHoraComFuso(rtl::TDateTime dt, int cUF, const dfe::TTimeZoneConf& tz,
                            const dfe::TFusoLido& lido) {
  return DataHoraSemFuso(dt) + dfe::FusoHorarioDaUF(tz, brasil::UFDoCodigo(cUF), dt, lido);
}

}  // namespace escrita

namespace {

constexpr const char* kNamespaceNFe = "http://www.portalfiscal.inf.br/nfe";

// The layout version as the versao attributes carry it: "4.00".
std::string VersaoTexto(double versao) {
  static const rtl::TFormatSettings kPonto = rtl::TFormatSettings::Invariant();
  return rtl::FormatFloat("0.00", versao, kPonto);
}

}  // namespace

TNFeXmlWriter::TNFeXmlWriter(TNFe& nfe)
    : TDFeRTCXmlWriter(std::make_unique<TNFeXmlWriterOptions>()), nfe_(nfe) {}

TNFeXmlWriter::~TNFeXmlWriter() = default;

TNFeXmlWriterOptions& TNFeXmlWriter::Opcoes() {
  return static_cast<TNFeXmlWriterOptions&>(TDFeRTCXmlWriter::Opcoes());
}

const TNFeXmlWriterOptions& TNFeXmlWriter::Opcoes() const {
  return static_cast<const TNFeXmlWriterOptions&>(TDFeRTCXmlWriter::Opcoes());
}

bool TNFeXmlWriter::GerarXml() {
  FpGerarGrupoIBSCBSTot = false;
  SetModelosDFe(modeloDF_ == moNFCe ? dfe::mdfNFCe : dfe::mdfNFe);
  SettpNFDebito(nfe_.Ide.tpNFDebito);
  ListaDeAlertas().Clear();

  const double versao = nfe_.infNFe.Versao;
  FpUsar_tcDe4 = versao >= 3.10;
  FormatoValor4ou2 = FpUsar_tcDe4 ? dfe::tcDe4 : dfe::tcDe2;
  FormatoValor10ou4 = versao < 2.00 ? dfe::tcDe4 : dfe::tcDe10;

  TIde& ide = nfe_.Ide;
  const std::string documento =
      rtl::Trim(nfe_.Avulsa.Ler().CNPJ).empty() ? nfe_.Emit.CNPJCPF : nfe_.Avulsa.Ler().CNPJ;
  const int tpEmis = rtl::StrToIntDef(dfe::TipoEmissaoToStr(ide.tpEmis), 0);
  FpChaveNFe = dfe::MontarChaveAcesso(ide.cUF, ide.dEmi, documento, ide.serie, ide.nNF, tpEmis,
                                      ide.cNF, ide.modelo);
  nfe_.infNFe.ID = "NFe" + FpChaveNFe;
  ide.cDV = dfe::DigitoDaChave(FpChaveNFe);
  ide.cNF = dfe::CodigoDaChave(FpChaveNFe);

  dfe::TRUViXmlDocument& doc = Document();
  doc.Clear();
  TNoXml nfeNo = CriarElemento("NFe", kNamespaceNFe);
  dfe::TRUViXmlNode* nfeRaiz = nfeNo.get();
  const bool autorizada = !nfe_.procNFe.nProt.empty();
  if (autorizada) {
    TNoXml proc = CriarElemento("nfeProc", kNamespaceNFe);
    proc->SetAttribute("versao", VersaoTexto(versao));
    proc->AppendChild(std::move(nfeNo));
    doc.SetRoot(std::move(proc));
  } else {
    doc.SetRoot(std::move(nfeNo));
  }

  nfeRaiz->AppendLeaf(Gerar_infNFe());

  if (!nfe_.infNFeSupl.Ler().qrCode.empty()) {
    const auto nivel = AbrirNivel("infNFeSupl");
    TNoXml supl = CriarElemento("infNFeSupl");
    std::string qrCode = nfe_.infNFeSupl.Ler().qrCode;
    // The forms with "?p=" go as text; the first form joins its parameters with "&", which
    // goes verbatim in a CDATA section.
    if (qrCode.find("?p=") == std::string::npos) qrCode = dfe::EnvolverCDATA(qrCode);
    AnexarCampo(*supl, dfe::tcStr, "ZX02", "qrCode", 60, 1000, 1, qrCode,
                                    "Texto com o QR-Code impresso no DANFE NFC-e.", false);
    if (versao >= 4.00)
      AnexarCampo(*supl, dfe::tcStr, "ZX03", "urlChave", 21, 100, 1, nfe_.infNFeSupl.Ler().urlChave,
          "URL de consulta por chave de acesso a ser impressa no DANFE NFC-e", false);
    nfeRaiz->AppendChild(std::move(supl));
  }

  const dfe::TSignature& sig = nfe_.signature;
  const bool assinada =
      !sig.DigestValue.empty() && !sig.SignatureValue.empty() && !sig.X509Certificate.empty();
  const bool semAssinatura =
      sig.DigestValue.empty() && sig.SignatureValue.empty() && sig.X509Certificate.empty();
  bool gerarAssinatura = false;
  switch (Opcoes().GerarTagAssinatura) {
    case dfe::taSempre:
      gerarAssinatura = true;
      break;
    case dfe::taNunca:
      gerarAssinatura = false;
      break;
    case dfe::taSomenteSeAssinada:
      gerarAssinatura = assinada;
      break;
    case dfe::taSomenteParaNaoAssinada:
      gerarAssinatura = semAssinatura;
      break;
  }
  if (gerarAssinatura) {
    nfe_.signature.URI = "#NFe" + dfe::ChaveSemPrefixo(nfe_.infNFe.ID);
    nfeRaiz->AppendChild(EscreverAssinatura(nfe_.signature));
  }

  if (autorizada) doc.Root()->AppendLeaf(Gerar_protNFe());
  return true;
}

TNoXml TNFeXmlWriter::Gerar_infNFe() {
  const double versao = nfe_.infNFe.Versao;
  TNoXml infNFe = CriarElemento("infNFe");
  infNFe->SetAttribute("Id", nfe_.infNFe.ID);
  infNFe->SetAttribute("versao", VersaoTexto(versao));

  infNFe->AppendLeaf(Gerar_ide());
  infNFe->AppendLeaf(Gerar_emit());
  infNFe->AppendLeaf(Gerar_avulsa());

  const TDest& dest = nfe_.Dest;
  // An NFC-e sold to an unidentified consumer has no recipient.
  const bool semDest = dest.CNPJCPF.empty() && dest.idEstrangeiro.empty() &&
                       dest.EnderDest.UF != "EX" && nfe_.Ide.modelo == 65;
  if (!semDest) infNFe->AppendLeaf(Gerar_dest());

  infNFe->AppendLeaf(Gerar_retirada());
  infNFe->AppendLeaf(Gerar_entrega());
  escrita::AnexarNos(*infNFe, Gerar_autXML());
  escrita::AnexarNos(*infNFe, Gerar_det());
  infNFe->AppendLeaf(Gerar_total());
  infNFe->AppendLeaf(Gerar_transp());
  infNFe->AppendLeaf(Gerar_cobr());
  if (versao >= 4.00 || (versao >= 3.00 && nfe_.Ide.modelo != 55))
    escrita::AnexarNos(*infNFe, Gerar_pag());
  infNFe->AppendLeaf(Gerar_infIntermed());
  infNFe->AppendLeaf(Gerar_infAdic());
  infNFe->AppendLeaf(Gerar_exporta());
  infNFe->AppendLeaf(Gerar_compra());
  infNFe->AppendLeaf(Gerar_cana());
  if (versao >= 4.00) {
    infNFe->AppendLeaf(Gerar_infRespTec());
    infNFe->AppendLeaf(Gerar_infSolicNFF());
  }
  infNFe->AppendLeaf(Gerar_agropecuario());
  infNFe->AppendLeaf(Gerar_infPAA());
  return infNFe;
}

std::string TNFeXmlWriter::ObterNomeArquivo() const {
  const std::string chave = dfe::ChaveSemPrefixo(nfe_.infNFe.ID);
  if (!dfe::ChaveAcessoValida(chave)) return {};
  return chave + "-nfe.xml";
}

}  // namespace nfe
