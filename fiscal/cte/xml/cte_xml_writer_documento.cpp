// The document frame: model and layout of the generation, access key and Id, root element
// by model, processed wrapper, QR-code supplement, signature and protocol.
#include "fiscal/core/dfe_util.h"
#include "fiscal/core/xml_base.h"
#include "fiscal/cte/proc_cte.h"
#include "fiscal/cte/xml/cte_xml_writer.h"
#include "fiscal/cte/xml/cte_xml_writer_internal.h"
#include "platform/rtl/numbers.h"

namespace cte {

namespace {

struct TRaiz {
  const char* documento;
  const char* envoltorio;
  bool versaoNoDocumento;
};

TRaiz RaizDoModelo(TModeloCTe modelo) {
  switch (modelo) {
    case moGTVe:
      return {"GTVe", "GTVeProc", true};
    case moCTeOS:
      return {"CTeOS", "cteOSProc", true};
    case moCTeSimp:
      return {"CTeSimp", "cteSimpProc", false};
    case moCTe:
      break;
  }
  return {"CTe", "cteProc", false};
}

bool GerarAssinatura(dfe::TRUViTagAssinatura opcao, const dfe::TSignature& s) {
  const int preenchidos = !s.DigestValue.empty() + !s.SignatureValue.empty() +
                          !s.X509Certificate.empty();
  switch (opcao) {
    case dfe::taSempre:
      return true;
    case dfe::taNunca:
      return false;
    case dfe::taSomenteSeAssinada:
      return preenchidos == 3;
    case dfe::taSomenteParaNaoAssinada:
      return preenchidos == 0;
  }
  return false;
}

}  // namespace

bool TCTeXmlWriter::GerarXml() {
  ListaDeAlertas().Clear();
  TIde& ide = cte_.ide;

  bool ok = false;
  modeloDF_ = StrToModeloCTe(ok, std::to_string(ide.modelo));
  if (!ok) modeloDF_ = moCTe;
  versaoDF_ = DblToVersaoCTe(ok, cte_.infCTe.versao);
  if (ide.tpCTe == tcCTeSimp || ide.tpCTe == tcSubstCTeSimpl) modeloDF_ = moCTeSimp;

  const int tpEmis = rtl::StrToIntDef(dfe::TipoEmissaoToStr(ide.tpEmis), 0);
  chaveCTe_ = dfe::MontarChaveAcesso(ide.cUF, ide.dhEmi, cte_.emit.CNPJ, ide.serie, ide.nCT,
                                     tpEmis, ide.cCT, ide.modelo);
  cte_.infCTe.Id = "CTe" + chaveCTe_;
  ide.cDV = dfe::DigitoDaChave(chaveCTe_);
  ide.cCT = dfe::CodigoDaChave(chaveCTe_);

  dfe::TRUViXmlDocument& doc = Document();
  doc.Clear();
  const TRaiz raiz = RaizDoModelo(modeloDF_);
  const std::string versao = escrita::VersaoTexto(cte_.infCTe.versao);
  TNoXml elemento = CriarElemento(raiz.documento, kNamespaceCTe);
  if (raiz.versaoNoDocumento) elemento->SetAttribute("versao", versao);
  dfe::TRUViXmlNode* documento = elemento.get();
  const bool autorizado = !cte_.procCTe.nProt.empty();
  if (autorizado) {
    TNoXml proc = CriarElemento(raiz.envoltorio, kNamespaceCTe);
    proc->SetAttribute("versao", versao);
    proc->AppendChild(std::move(elemento));
    doc.SetRoot(std::move(proc));
  } else {
    doc.SetRoot(std::move(elemento));
  }

  documento->AppendLeaf(GerarInfCte());

  EscreverFimDoDocumento(*documento);

  if (autorizado) doc.Root()->AppendChild(GerarProtCTe());
  return true;
}

void TCTeXmlWriter::EscreverFimDoDocumento(dfe::TRUViXmlNode& documento) {
  if (!cte_.infCTeSupl.qrCodCTe.empty()) {
    const auto nivel = AbrirNivel("infCTeSupl");
    TNoXml supl = CriarElemento("infCTeSupl");
    // The limits count the CDATA markers; the text goes as it is, without the text treatment.
    supl->AppendChild(EscreverCampo(dfe::tcStr, "ZX02", "qrCodCTe", 50, 1000, 1,
                                    dfe::EnvolverCDATA(cte_.infCTeSupl.qrCodCTe),
                                    "Texto com o QR-Code impresso no DACTE", false));
    documento.AppendChild(std::move(supl));
  }

  if (GerarAssinatura(Opcoes().GerarTagAssinatura, cte_.signature)) {
    cte_.signature.URI = "#CTe" + chaveCTe_;
    documento.AppendChild(EscreverAssinatura(cte_.signature));
  }
}

bool TCTeXmlWriter::ReescreverFimDoDocumento() {
  // Only the document GerarXml wrote without infCTeSupl and protCTe: its element holds infCte
  // and at most the Signature a signer put after it.
  dfe::TRUViXmlNode* documento = Document().Root();
  if (documento == nullptr || !cte_.procCTe.nProt.empty() ||
      documento->Name() != RaizDoModelo(modeloDF_).documento)
    return false;
  dfe::TRUViXMLNodeList& filhos = documento->Childrens();
  const int n = filhos.Count();
  if (n < 1 || n > 2 || filhos.Items(0)->Name() != "infCte") return false;
  if (n == 2) {
    if (filhos.Items(1)->Name() != "Signature") return false;
    filhos.Remove(filhos.Items(1));
  }
  EscreverFimDoDocumento(*documento);
  return true;
}

}  // namespace cte
