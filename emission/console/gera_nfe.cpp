#include "emission/console/gera_nfe.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "common/atividade.h"
#include "common/dados.h"
#include "common/dados_nfe.h"
#include "common/dialogos.h"
#include "common/parametrizacao.h"
#include "common/settings.h"
#include "common/sql.h"
#include "common/valores.h"
#include "emission/grupos_nfe.h"
#include "fiscal/core/conversao.h"
#include "fiscal/core/dfe_conversao.h"
#include "fiscal/nfe/model/conversao_nfe.h"
#include "fiscal/nfe/model/nfe.h"
#include "fiscal/nfe/nfe.h"
#include "fiscal/nfe/nfe_configuracoes.h"
#include "fiscal/nfe/nfe_notas_fiscais.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/rtl/currency.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"
#include "platform/ui/user_interface.h"

namespace emission {

namespace {

using common::CADNFE;
using rtl::Currency;

constexpr const char* kCRGeraNfe = "\r";

std::string TextoGeraNfe(const db::TDataSet& d, const char* campo) {
  return d.FieldByName(campo).AsString();
}
bool Vazio(const db::TDataSet& d, const char* campo) { return rtl::Trim(TextoGeraNfe(d, campo)).empty(); }
Currency Valor(const db::TDataSet& d, const char* campo) {
  return d.FieldByName(campo).AsCurrency();
}
double NumeroGeraNfe(const db::TDataSet& d, const char* campo) { return d.FieldByName(campo).AsFloat(); }
int Inteiro(const db::TDataSet& d, const char* campo, int padrao = 0) {
  return rtl::StrToIntDef(rtl::Trim(TextoGeraNfe(d, campo)), padrao);
}
Currency Arredonda2(long double v) {
  return Currency(common::ArredondaValor(-2, static_cast<double>(v)));
}

// A stop of the build after its box: the result is false.
struct TParada {};

void Para(const std::string& mensagem) {
  common::MensagemAlerta(mensagem);
  throw TParada{};
}

bool Pergunta(const std::string& texto, const std::string& titulo, ui::TMsgDlgType tipo) {
  return common::CaixaMensagem(texto, titulo, tipo, {ui::mbYes, ui::mbNo}) == ui::mrYes;
}

// --- The older coding of the tax situations (the position in the ERP's lists) ---

std::optional<dfe::TCSTIcms> CSTLegado(int codigo) {
  switch (codigo) {
    case 0: return dfe::cst00;
    case 2: return dfe::cst40;
    case 3: return dfe::cst10;
    case 4: return dfe::cst41;
    case 5: return dfe::cst20;
    case 6: return dfe::cst50;
    case 7: return dfe::cst51;
    case 8: return dfe::cst30;
    case 9: return dfe::cst60;
    case 10: return dfe::cst70;
    case 11: return dfe::cst90;
    case 22: return dfe::cstPart10;
    case 23: return dfe::cstRep41;
    case 24: return dfe::cstRep60;
    case 25: return dfe::cstPart90;
    case 26: return dfe::cstICMSOutraUF;
    case 30: return dfe::cst61;
    default: return std::nullopt;
  }
}

std::optional<dfe::TCSOSNIcms> CSOSNLegado(int codigo) {
  if (codigo < 12 || codigo > 21) return std::nullopt;
  return static_cast<dfe::TCSOSNIcms>(dfe::csosn101 + (codigo - 12));
}

std::optional<nfe::TpcnCstIpi> CSTIPILegado(int codigo) {
  static constexpr nfe::TpcnCstIpi kCodigos[] = {
      nfe::ipi00, nfe::ipi01, nfe::ipi02, nfe::ipi03, nfe::ipi04, nfe::ipi05, nfe::ipi49,
      nfe::ipi50, nfe::ipi51, nfe::ipi52, nfe::ipi53, nfe::ipi54, nfe::ipi55, nfe::ipi99};
  if (codigo < 0 || codigo > 13) return std::nullopt;
  return kCodigos[codigo];
}

// PIS and COFINS share one ordered list of CSTs: 01..09, 49..56, 60..67, 70..75, 98, 99; the
// enumerations are declared in that order.
bool CSTPisCofinsLegado(int codigo) { return codigo >= 0 && codigo <= dfe::pis99; }

// motivoicmsdeson: the ERP's codes of the relief reasons.
std::optional<nfe::TpcnMotivoDesoneracaoICMS> MotivoDesoneracao(int codigo) {
  static constexpr nfe::TpcnMotivoDesoneracaoICMS kMotivos[] = {
      nfe::mdiTaxi,          nfe::mdiProdutorAgropecuario, nfe::mdiFrotistaLocadora,
      nfe::mdiDiplomaticoConsular, nfe::mdiAmazoniaLivreComercio, nfe::mdiSuframa,
      nfe::mdiVendaOrgaosPublicos, nfe::mdiOutros,    nfe::mdiDeficienteCondutor,
      nfe::mdiDeficienteNaoCondutor, nfe::mdiOrgaoFomento, nfe::mdiOlimpiadaRio2016,
      nfe::mdiSolicitadoFisco};
  if (codigo < 0 || codigo > 12) return std::nullopt;
  return kMotivos[codigo];
}

class TConstrutor {
public:
  TConstrutor(nfe::TRUViNFe& componente, const TOpcoesGeraNFe& opcoes, bool existente)
      : componente_(componente), o_(opcoes), existente_(existente), m_(CADNFE()),
        nota_(m_.nota) {}

  bool Executar() {
    try {
      nota_.Close();
      nota_.Open();
      nota_.First();
      if (nota_.IsEmpty()) {
        common::MensagemInformacao("Atenção! Não foram encontrados registro para a nota " +
                                   o_.numero + " série " + o_.serie);
        nota_.Close();
        return false;
      }
      if (!existente_ && !CotacaoEntrega()) return false;
      if (!existente_ && !Numera()) return false;
      componente_.NotasFiscais().Clear();
      n_ = &componente_.NotasFiscais().Add().NFe();
      nfe::TGeralConfNFe& geral = componente_.Configuracoes().Geral();
      geral.SetVersaoDF(static_cast<nfe::TpcnVersaoDF>(std::clamp(o_.versaoDF, 0, 3)));
      geral.SetVersaoQRCode(static_cast<nfe::TpcnVersaoQrCode>(std::clamp(o_.versaoQRCode, 0, 3)));
      ResponsavelTecnico();
      if (!Identificacao()) return false;
      PreencheAutorizacao(nota_, *n_);
      n_->Ide.tpNF = TextoGeraNfe(nota_, "saidaentrada") == "S" ? dfe::tnSaida : dfe::tnEntrada;
      Cobranca();
      Transporte();
      Referenciadas();
      PreencheEmitente(P(), UFCliente(), n_->Emit);
      DownloadAutorizado();
      Destinatario();
      Locais();
      Itens();
      if (!AvisoDIFAL()) return false;
      TextosAdicionais();
      Totais();
      PreencheExportacao(nota_, *n_->exporta);
      Intermediador();
      Pagamentos();
      m_.itens.Close();
      return true;
    } catch (const TParada&) {
      return false;
    } catch (const rtl::EAbort&) {
      throw;
    } catch (const EGeraNFe&) {
      throw;
    } catch (const std::exception& e) {
      throw EGeraNFe(std::string("Erro ao gerar nota para envio: ") + e.what());
    }
  }

private:
  const db::TQuery& P() const { return m_.qparametros; }
  int Codigo() const { return nota_.FieldByName("codigo").AsInteger(); }
  int Tipo() const { return nota_.FieldByName("tipo").AsInteger(); }
  std::string UFCliente() const { return TextoGeraNfe(nota_, "ufclie"); }
  bool Simples() const { return rtl::Trim(TextoGeraNfe(P(), "tipoempresa")) == "0"; }
  bool ConsumidorFinal() const { return TextoGeraNfe(nota_, "consum_final") == "S"; }
  bool Devolucao() const { return rtl::Trim(TextoGeraNfe(nota_, "tipoenvio")) == "4"; }
  bool ContribuinteIPI() const {
    return rtl::Trim(common::LeParametrizacao("CONTRIBUINTE_IPI", o_.empresa)) != "N";
  }

  // A quoted order without a quotation sends no delivery order: the operator decides.
  bool CotacaoEntrega() {
    if (Vazio(P(), "intelipost_chave") || nota_.FieldByName("movimento").AsInteger() <= 0 ||
        TextoGeraNfe(nota_, "tipomovimento") != "PEDIDO")
      return true;
    const std::string cotacao = common::ExecutaSQL(
        "select intelipost_cotacao from pedido where codigo = :codigo", "C",
        {{"codigo", nota_.FieldByName("movimento").AsInteger()}});
    if (!rtl::Trim(cotacao).empty()) return true;
    if (Pergunta("Atenção! Processo de cotação pelo INTELIPOST não realizado na venda!",
                 "Deseja emitir a nota mesmo assim? Não será disparado a solicitação de entrega.",
                 ui::mtConfirmation))
      return true;
    const std::string codigo = TextoGeraNfe(nota_, "codigo");
    nota_.Close();
    common::RegistraLog("NOTA", "G",
                        "nota codigo: " + codigo +
                            " Enviou nota sem cotação do intelipost. Não foi enviado "
                            "solicitação de entrega.");
    return false;
  }

  bool Numera() {
    if (Inteiro(nota_, "nota") != 0) return true;
    TNumeracaoNFe n;
    n.codigo = Codigo();
    n.tipo = Tipo();
    n.empresa = nota_.FieldByName("empresa").AsInteger();
    n.movimento = nota_.FieldByName("movimento").AsInteger();
    n.serie = TextoGeraNfe(nota_, "serie");
    n.tipomovimento = TextoGeraNfe(nota_, "tipomovimento");
    const int numero = NumeraNFe(common::Cad().erp, n, [] {
      return Pergunta(
          "Tem certeza que deseja lançar a primeira nota com a numeração dos parâmetros? pois o "
          "mesmo está configurado.",
          "Numeração inicial de notas", ui::mtConfirmation);
    });
    if (numero == 0) return false;
    nota_.Close();
    nota_.Open();
    return !nota_.IsEmpty();
  }

  void ResponsavelTecnico() {
    nfe::TinfRespTec& r = n_->infRespTec;
    r.CNPJ = common::Settings().RespTecCnpj();
    r.xContato = common::Settings().RespTecContato();
    r.email = common::Settings().RespTecEmail();
    r.fone = common::Settings().RespTecFone();
  }

  bool Identificacao() {
    nfe::TNFe& n = *n_;
    nfe::TIde& ide = n.Ide;
    if (!Vazio(nota_, "chave_nfe")) n.infNFe.ID = TextoGeraNfe(nota_, "chave_nfe");
    switch (o_.versaoDF) {
      case 0: n.infNFe.Versao = 2.0; break;
      case 2: n.infNFe.Versao = 3.1; break;
      case 3: n.infNFe.Versao = 4.0; break;
      default: break;
    }
    ide.verProc = common::Cad()._versao;
    ide.natOp = TextoGeraNfe(nota_, "descnatureza");
    ide.cNF = Codigo();
    if (nota_.FieldByName("dataemissao").IsNull())
      ide.dEmi = rtl::Now();
    else
      ide.dEmi = rtl::DateOf(nota_.FieldByName("dataemissao").AsDateTime()) +
                 rtl::TimeOf(nota_.FieldByName("hora_emissao").AsDateTime());
    ide.dSaiEnt = rtl::DateOf(nota_.FieldByName("datasaidaentrada").AsDateTime()) +
                  rtl::TimeOf(nota_.FieldByName("horasaida").AsDateTime());
    ide.nNF = Inteiro(nota_, "nota");
    ide.serie = Inteiro(nota_, "serie", 99);
    ide.tpEmis = static_cast<dfe::TRUViTipoEmissao>(std::clamp(o_.formaEmissao, 0, 6));
    ide.tpAmb = o_.ambiente == 1 ? dfe::taHomologacao : dfe::taProducao;
    ide.cUF = dfe::UFToCodigoUF(TextoGeraNfe(P(), "uf"));
    ide.cMunFG = Inteiro(P(), "cidcod");
    bool ok = false;
    const std::string tipoenvio = rtl::Trim(TextoGeraNfe(nota_, "tipoenvio"));
    ide.finNFe = nfe::fnNormal;
    if (!existente_ || (tipoenvio >= "1" && tipoenvio <= "4" && tipoenvio.size() == 1)) {
      const nfe::TpcnFinalidadeNFe f = nfe::StrToFinalidadeNFe(ok, tipoenvio);
      if (ok) ide.finNFe = f;
    }
    n.InfAdic.infCpl = TextoGeraNfe(nota_, "dadosadicionais") + " ";
    if (!Contingencia()) return false;
    Modelo();
    Destino();
    if (!existente_) {
      ide.cMunFGIBS = Inteiro(P(), "cidcod");
      ide.tpNFDebito = dfe::StrToTpNFDebito(rtl::Trim(TextoGeraNfe(nota_, "tipodebito")));
      ide.tpNFCredito = nfe::StrToTpNFCredito(rtl::Trim(TextoGeraNfe(nota_, "tipocredito")));
      ide.gCompraGov.tpEnteGov = dfe::StrToTpEnteGov(rtl::Trim(TextoGeraNfe(nota_, "entidade_gov")));
      ide.gCompraGov.pRedutor = NumeroGeraNfe(nota_, "redutor_gov");
      ide.gCompraGov.tpOperGov = dfe::StrToTpOperGov(rtl::Trim(TextoGeraNfe(nota_, "tipooperacaogov")));
    }
    return true;
  }

  // Off-line contingency or SCAN for a note not held in contingency already: the time and
  // the reason of the contingency. The rebuild asks nothing: it takes the NFC-e's fixed text.
  bool Contingencia() {
    if (o_.formaEmissao != 1 && o_.formaEmissao != 2) return true;
    if (TextoGeraNfe(nota_, "nfe_protocolo") == "CONTINGENCIA" ||
        nota_.FieldByName("nfe_codstatus").AsInteger() < 0)
      return true;
    nfe::TIde& ide = n_->Ide;
    ide.dhCont = rtl::Date();
    if (o_.modeloNota == 4 || existente_) {
      ide.xJust = "FALHA DE COMUNICAÇÃO COM SISTEMA DA SEFAZ";
      return true;
    }
    std::string justificativa;
    if (!ui::Ui().InputQuery("Envio por contingencia", "Justificativa", justificativa)) {
      ide.dhCont = 0;
      return false;
    }
    ide.xJust = justificativa;
    return true;
  }

  void Modelo() {
    nfe::TIde& ide = n_->Ide;
    bool ok = false;
    switch (Tipo()) {
      case 1:
        ide.modelo = 55;
        componente_.Configuracoes().Geral().SetModeloDF(nfe::moNFe);
        break;
      case 2:
        ide.modelo = 55;
        componente_.Configuracoes().Geral().SetModeloDF(nfe::moNFe);
        ide.indPres = nfe::StrToPresencaComprador(ok, rtl::Trim(TextoGeraNfe(nota_, "presencial")));
        if (!ok) ide.indPres = nfe::pcNao;
        break;
      case 0: ide.modelo = 2; break;
      case 3:
        ide.modelo = 57;
        componente_.Configuracoes().Geral().SetModeloDF(nfe::moNFe);
        break;
      case 11: ide.modelo = 7; break;
      case 12: ide.modelo = 8; break;
      case 19: ide.modelo = 9; break;
      default: break;
    }
  }

  void Destino() {
    const std::string uf = UFCliente();
    const std::string ufEmpresa = TextoGeraNfe(P(), "uf");
    const auto foraOuExterior = [&uf] {
      return uf == "EX" ? nfe::doExterior : nfe::doInterestadual;
    };
    nfe::TIde& ide = n_->Ide;
    const bool remessa = rtl::Trim(TextoGeraNfe(nota_, "remessa")) == "1";
    const bool entregaFora = nota_.FieldByName("entrega_cidade").AsInteger() > 0 &&
                             TextoGeraNfe(nota_, "entrega_uf") != ufEmpresa;
    const bool retiradaFora = nota_.FieldByName("retirada_cidade").AsInteger() > 0 &&
                              TextoGeraNfe(nota_, "retirada_uf") != ufEmpresa;
    const std::string presencial = rtl::Trim(TextoGeraNfe(nota_, "presencial"));
    if (remessa && (entregaFora || retiradaFora))
      ide.idDest = foraOuExterior();
    else if (uf == ufEmpresa || presencial == "1" || presencial == "S")
      ide.idDest = nfe::doInterna;
    else
      ide.idDest = foraOuExterior();
  }

  // Billing of an NF-e: the invoice and its instalments, unless it is a cash sale (no
  // instalment, or one due today or earlier).
  void Cobranca() {
    if (Tipo() == 4) return;
    db::TQuery q(&common::Cad().erp);
    q.SetSQL("select parcela, vencimento, valor from parcelas_nota where nota = :nota\n"
             "order by parcela, codigo");
    q.ParamByName("nota").SetAsInteger(Codigo());
    q.Open();
    if (q.IsEmpty()) return;
    if (q.RecordCount() == 1 &&
        rtl::DateOf(q.FieldByName("vencimento").AsDateTime()) <= rtl::Date())
      return;
    long double soma = 0;
    for (q.First(); !q.Eof(); q.Next()) soma += q.FieldByName("valor").AsExtended();
    nfe::TCobr& c = n_->Cobr;
    const Currency desconto = Valor(nota_, "valordesconto");
    c.Fat.nFat = std::to_string(Codigo());
    c.Fat.vOrig = existente_ ? Currency(soma) + desconto : Arredonda2(soma + desconto.ToExtended());
    c.Fat.vDesc = desconto;
    c.Fat.vLiq = Currency(soma);
    for (q.First(); !q.Eof(); q.Next()) {
      nfe::TDupCollectionItem& d = c.Dup.New();
      std::string parcela = rtl::Trim(TextoGeraNfe(q, "parcela"));
      if (parcela.size() < 3) parcela = std::string(3 - parcela.size(), '0') + parcela;
      d.nDup = parcela.substr(0, 3);
      d.dVenc = q.FieldByName("vencimento").AsDateTime();
      d.vDup = Valor(q, "valor");
    }
  }

  void Transporte() {
    nfe::TTransp& t = n_->Transp;
    if (Tipo() == 4) {
      t.modFrete = nfe::mfSemFrete;
      return;
    }
    const std::string frete = rtl::Trim(TextoGeraNfe(nota_, "freteporconta"));
    t.modFrete = frete == "1"   ? nfe::mfContaEmitente
                 : frete == "2" ? nfe::mfContaDestinatario
                 : frete == "3" ? nfe::mfContaTerceiros
                 : frete == "4" ? nfe::mfProprioRemetente
                 : frete == "5" ? nfe::mfProprioDestinatario
                                : nfe::mfSemFrete;
    if (!Vazio(nota_, "nometransp")) {
      nfe::TTransporta& tr = *t.Transporta;
      tr.xNome = TextoGeraNfe(nota_, "nometransp");
      tr.CNPJCPF = TextoGeraNfe(nota_, "cnpj_transp");
      tr.xEnder = TextoGeraNfe(nota_, "endtransp");
      tr.xMun = TextoGeraNfe(nota_, "cidtransp");
      tr.UF = TextoGeraNfe(nota_, "uftransp");
      tr.IE.clear();
      *t.retTransp = nfe::TretTransp{};
      if (!Vazio(nota_, "placa")) {
        t.veicTransp->placa = TextoGeraNfe(nota_, "placa");
        t.veicTransp->UF = TextoGeraNfe(nota_, "uftransp");
        t.veicTransp->RNTC.clear();
      }
    }
    nfe::TVolCollectionItem& v = t.Vol.New();
    v.qVol = static_cast<int>(std::lround(NumeroGeraNfe(nota_, "quantidade")));
    v.esp = TextoGeraNfe(nota_, "especie");
    v.marca = TextoGeraNfe(nota_, "marca");
    v.nVol = TextoGeraNfe(nota_, "numero");
    v.pesoL = Valor(nota_, "pesoliquido");
    v.pesoB = Valor(nota_, "pesobruto");
  }

  void Referenciadas() {
    db::TQuery q(&common::Cad().erp);
    q.SetSQL(
        "select r.chave, n.nota as numeroreferenciado from nota_referenciada r\n"
        "left join nota n on n.codigo = r.cod_nota_ref\n"
        "where r.nota = :nota order by r.codigo");
    q.ParamByName("nota").SetAsInteger(Codigo());
    q.Open();
    for (q.First(); !q.Eof(); q.Next()) n_->Ide.NFref.New().refNFe = TextoGeraNfe(q, "chave");
  }

  // The company's accountant, registered as a client, may download the XML.
  void DownloadAutorizado() {
    const int contador = P().FieldByName("codigo_contador").AsInteger();
    if (contador <= 0) return;
    db::TQuery q(&common::Cad().erp);
    q.SetSQL("select cnpj, cpf from cliente where codigo = :codigo");
    q.ParamByName("codigo").SetAsInteger(contador);
    q.Open();
    if (q.IsEmpty()) return;
    const std::string documento =
        Vazio(q, "cnpj") ? TextoGeraNfe(q, "cpf") : TextoGeraNfe(q, "cnpj");
    if (rtl::Trim(documento).empty()) return;
    n_->autXML.New().CNPJCPF = documento;
  }

  void Destinatario() {
    nfe::TDest& d = n_->Dest;
    const std::string uf = UFCliente();
    d.IE.clear();
    if (uf == "EX") d.idEstrangeiro = TextoGeraNfe(nota_, "alvara");
    const std::string inscricao = rtl::Trim(TextoGeraNfe(nota_, "inscricao"));
    if (!inscricao.empty()) {
      d.indIEDest = dfe::inContribuinte;
      d.IE = TextoGeraNfe(nota_, "inscricao");
      if (ConsumidorFinal()) d.indIEDest = dfe::inNaoContribuinte;
    } else if (rtl::Trim(TextoGeraNfe(nota_, "fisicajuridica")) != "0") {
      d.indIEDest = dfe::inNaoContribuinte;
    } else {
      static const char* const kNaoContribuinte[] = {"AM", "BA", "CE", "GO", "MG", "MS", "MT",
                                                     "PE", "RN", "SE", "SP", "EX"};
      d.indIEDest = std::find(std::begin(kNaoContribuinte), std::end(kNaoContribuinte), uf) !=
                            std::end(kNaoContribuinte)
                        ? dfe::inNaoContribuinte
                        : dfe::inIsento;
      if (ConsumidorFinal()) d.indIEDest = dfe::inNaoContribuinte;
    }
    n_->Ide.indFinal = ConsumidorFinal() ? nfe::cfConsumidorFinal : nfe::cfNao;
    d.ISUF = TextoGeraNfe(nota_, "alvara");

    const std::string cnpj = rtl::OnlyNumber(TextoGeraNfe(nota_, "cnpj"));
    if (Tipo() != 4) {
      d.xNome = TextoGeraNfe(nota_, "razao");
      d.CNPJCPF = cnpj;
      Endereco();
      return;
    }
    if (!PreencheDestinatarioNFCe(nota_, "razao", true, d)) ConsumidorNFCe();
  }

  // An NFC-e row without a client document: the consumer's document from the row, or asked
  // once when nothing has it yet.
  void ConsumidorNFCe() {
    nfe::TDest& d = n_->Dest;
    d.xNome = "Consumidor final";
    const bool pergunta = !existente_ && Vazio(nota_, "cpf_cliente") &&
                          nota_.FieldByName("nfe_codstatus").IsNull() &&
                          rtl::Trim(o_.cpfcnpj).empty();
    if (!pergunta) {
      d.CNPJCPF = rtl::OnlyNumber(TextoGeraNfe(nota_, "cpf_cliente"));
      if (!o_.obsnota.empty()) n_->InfAdic.infCpl += " " + o_.obsnota;
      return;
    }
    PerguntaConsumidor(nota_, *n_);
  }

  void Endereco() { PreencheEnderecoDestinatario(nota_, true, n_->Dest.EnderDest); }

  template <class L>
  void Local(L& l, const std::string& prefixo) {
    const auto c = [&](const char* sufixo) { return TextoGeraNfe(nota_, (prefixo + sufixo).c_str()); };
    l.xNome = c("nome");
    l.CNPJCPF = c("cnpj_cpf");
    l.xLgr = c("endereco");
    l.nro = c("numero");
    l.xCpl = c("complemento");
    l.xBairro = c("bairro");
    l.cMun = rtl::StrToIntDef(rtl::Trim(c("cidcod")), 0);
    l.xMun = c("nomecidade");
    l.UF = c("uf");
    l.CEP = rtl::StrToIntDef(rtl::OnlyNumber(c("cep")), 0);
    if (!existente_) {
      l.cPais = 1058;
      l.xPais = "BRASIL";
    }
  }

  void Locais() {
    if (!Vazio(nota_, "retirada_endereco")) Local(*n_->Retirada, "retirada_");
    if (!Vazio(nota_, "entrega_endereco")) Local(*n_->Entrega, "entrega_");
  }

  // --- Items ---

  void CarregaGrade() {
    grade_.clear();
    db::TQuery& it = m_.itens;
    if (it.IsEmpty()) return;
    const std::string codigoNota = rtl::Trim(TextoGeraNfe(it, "cod_nota"));
    if (rtl::Trim(TextoGeraNfe(P(), "controlagrade")) != "S") return;
    const int codigo = rtl::StrToIntDef(codigoNota, 0);
    if (codigo == 0) return;
    db::TQuery q(&common::Cad().erp);
    try {
      q.SetSQL(
          "select i.nota, i.tipo, i.cod_nota, i.item, trim(g.cod_barra) as cod_barra,\n"
          "  trim(cor.descricao) as desccor, trim(tam.descricao) as desctamanho\n"
          "from items_nota i\n"
          "join grade_produto g on g.produto = i.produto and coalesce(g.cor, 0) = coalesce(i.cor, 0)\n"
          "  and coalesce(g.tamanho, 0) = coalesce(i.tamanho, 0) and coalesce(g.cod_barra, '') <> ''\n"
          "left join atributo cor on cor.codigo = i.cor\n"
          "left join atributo tam on tam.codigo = i.tamanho\n"
          "where i.cod_nota = :nota and (coalesce(i.cor, 0) > 0 or coalesce(i.tamanho, 0) > 0)");
      q.ParamByName("nota").SetAsInteger(codigo);
      q.Open();
    } catch (const db::EDatabaseError& e) {
      const std::string texto = e.what();
      // A database without the grade columns: the note goes without grade data.
      if (texto.find("Unknown column") != std::string::npos ||
          texto.find("1054") != std::string::npos)
        return;
      throw rtl::Exception("Erro ao carregar a grade (cor/tamanho) dos itens da nota " +
                           codigoNota + ":" + kCRGeraNfe + texto);
    }
    for (q.First(); !q.Eof(); q.Next()) {
      const std::string cor = TextoGeraNfe(q, "desccor"), tamanho = TextoGeraNfe(q, "desctamanho");
      const std::string descricao =
          !cor.empty() && !tamanho.empty() ? cor + " - " + tamanho : cor.empty() ? tamanho : cor;
      grade_[ChaveGrade(q)] = TextoGeraNfe(q, "cod_barra") + "\t" + descricao;
    }
    q.Close();
    if (existente_) return;
    q.SetSQL(
        "select i.item, i.produto, p.nome from items_nota i\n"
        "join produto p on p.codigo = i.produto\n"
        "where i.cod_nota = :nota and coalesce(i.tamanho, 0) = 0\n"
        "  and exists (select 1 from grade_produto g where g.produto = i.produto\n"
        "              and coalesce(g.tamanho, 0) > 0)\n"
        "order by i.item");
    q.ParamByName("nota").SetAsInteger(codigo);
    q.Open();
    if (q.IsEmpty()) return;
    std::string linhas;
    for (q.First(); !q.Eof(); q.Next())
      linhas += "Item " + TextoGeraNfe(q, "item") + " - " + TextoGeraNfe(q, "produto") + " " + TextoGeraNfe(q, "nome") +
                kCRGeraNfe;
    if (!Pergunta(std::string("Os itens abaixo são de produto com grade de tamanho e estão sem "
                              "tamanho:") +
                      kCRGeraNfe + kCRGeraNfe + linhas + kCRGeraNfe +
                      "Eles sairão na NF-e sem o código de barras e sem o tamanho na descrição." +
                      kCRGeraNfe + "Deseja gerar o XML mesmo assim?",
                  "Grade sem tamanho", ui::mtWarning))
      throw rtl::Exception(
          "Geração do XML cancelada: informe o tamanho dos itens com grade na nota.");
  }

  static std::string ChaveGrade(const db::TDataSet& d) {
    return rtl::Trim(TextoGeraNfe(d, "nota")) + "|" + rtl::Trim(TextoGeraNfe(d, "tipo")) + "|" +
           rtl::Trim(TextoGeraNfe(d, "cod_nota")) + "|" + rtl::Trim(TextoGeraNfe(d, "item"));
  }
  std::string BuscaGradeItem() const {
    if (grade_.empty()) return {};
    const auto g = grade_.find(ChaveGrade(m_.itens));
    return g == grade_.end() ? std::string() : g->second;
  }
  std::string CodigoGradeItem(const std::string& codigo) const {
    const std::string g = BuscaGradeItem();
    const size_t tab = g.find('\t');
    return tab != std::string::npos && tab > 0 ? g.substr(0, tab) : codigo;
  }
  std::string DescricaoGradeItem(const std::string& descricao) const {
    const std::string g = BuscaGradeItem();
    const size_t tab = g.find('\t');
    const std::string grade = tab == std::string::npos ? std::string() : g.substr(tab + 1);
    if (grade.empty()) return descricao;
    return rtl::UTF8Copy(descricao, 1, 120) + " - " + grade;
  }

  void Itens() {
    db::TQuery& it = m_.itens;
    it.Close();
    it.Open();
    it.First();
    const bool codFabrica =
        rtl::Trim(common::LeParametrizacao("COD_FABRICA_NOLUGAR_CODIGO", o_.empresa)) == "S";
    CarregaGrade();
    int numero = 0;
    for (it.First(); !it.Eof(); it.Next()) {
      nfe::TDetCollectionItem& det = n_->Det.New();
      Produto(det, ++numero, codFabrica);
      if (TextoGeraNfe(it, "servico") == "S") {
        Servico(det);
      } else {
        ICMS(det);
        IPI(det);
        ImpostosFederais(det);
      }
      if (existente_) continue;
      if (!Vazio(it, "cst_ibs_cbs")) PreencheIBSCBS(it, true, det);
      if (NumeroGeraNfe(it, "valoris") > 0) PreencheImpostoSeletivo(it, det);
    }
  }

  void Produto(nfe::TDetCollectionItem& det, int numero, bool codFabrica) {
    const db::TQuery& it = m_.itens;
    nfe::TProd& p = det.Prod;
    p.nItem = numero;
    p.CFOP = TextoGeraNfe(it, "cfop");
    p.cProd = CodigoGradeItem(TextoGeraNfe(it, codFabrica ? "cod_fabrica" : "produto"));
    p.NCM = TextoGeraNfe(it, "cod_mercosul");
    if (!Vazio(it, "cest")) p.CEST = TextoGeraNfe(it, "cest");
    if (!Vazio(it, "beneficio")) p.cBenef = TextoGeraNfe(it, "beneficio");
    p.EXTIPI.clear();
    const db::TQuery& pn = m_.qparametros_nota;
    const bool descricao = pn.Active() && !pn.IsEmpty() &&
                           pn.FieldByName("utilizadescricaopodutonanota").AsInteger() == 1;
    p.xProd = DescricaoGradeItem(TextoGeraNfe(it, descricao ? "descproduto" : "nomeproduto"));
    det.infAdProd = TextoGeraNfe(it, "dadosadicionais");
    if (!Vazio(it, "lote")) {
      nfe::TRastroCollectionItem& r = p.rastro.New();
      r.nLote = TextoGeraNfe(it, "lote");
      r.qLote = Currency(static_cast<long long>(std::lround(NumeroGeraNfe(it, "qtde_lote"))));
      r.dVal = it.FieldByName("data_validade_lote").AsDateTime();
      r.dFab = it.FieldByName("data_fabricacao").AsDateTime();
    }
    TributosAproximados();

    PreencheQuantidades(it, p);
    if (o_.exportacaoContador) {
      // The accountant's package takes the unit values from the line's total.
      const double quantidade = NumeroGeraNfe(it, "quantidade");
      const double unitario = quantidade != 0 ? NumeroGeraNfe(it, "total") / quantidade : 0;
      const std::string controle = TextoGeraNfe(it, "descunicontrole");
      const bool conversao = NumeroGeraNfe(it, "qtdeproduto") > 0 && !rtl::Trim(controle).empty() &&
                             controle != TextoGeraNfe(it, "descunidade");
      p.vUnCom = unitario;
      p.vUnTrib = conversao ? NumeroGeraNfe(it, "custoproduto") : unitario;
      p.qTrib = conversao ? Currency(NumeroGeraNfe(it, "medidaproduto") * quantidade) : p.qCom;
    }
    p.cEAN = TextoGeraNfe(it, "cod_gtin_ean");
    p.cEANTrib = Vazio(it, "cod_gtin_ean_trib") ? TextoGeraNfe(it, "cod_gtin_ean")
                                                : TextoGeraNfe(it, "cod_gtin_ean_trib");
    p.vFrete = Valor(it, "valfrete");
    p.vSeg = 0;
    p.vDesc = Valor(it, "desconto");
    p.vOutro = Valor(it, "outrasdespesas");
    p.xPed = TextoGeraNfe(it, "pedido_compra");
    p.nItemPed = TextoGeraNfe(it, "item_pedido_compra");
    PreencheImportacao(nota_, p);
    PreencheCombustivel(it, UFCliente(), TextoGeraNfe(P(), "uf"), existente_, p);
    p.indBemMovelUsado = dfe::tieNenhum;
    det.vItem = 0;
    *det.DFeReferenciado = nfe::TDFeReferenciado{};
  }

  // The item's origin must be set; its taxes are summed at the rates of its NCM for the
  // console's company.
  void TributosAproximados() {
    const db::TQuery& it = m_.itens;
    if (Vazio(it, "origem_mercadoria"))
      Para(std::string(existente_ ? "Atenção! Origen da mercadoria do produto "
                                  : "Atenção! Origem da mercadoria do produto ") +
           TextoGeraNfe(it, "nomeproduto") +
           " não está definido na configuração tributária! Favor corrigir!");
    const int origem = rtl::StrToInt(rtl::Trim(TextoGeraNfe(it, "origem_mercadoria")));
    tributos_.Soma(it, o_.empresa, TextoGeraNfe(P(), "uf"), origem);
  }

  void Servico(nfe::TDetCollectionItem& det) { det.Imposto.ISSQN.Limpar(); }

  // The ICMS situation of the item: the CST or CSOSN text, or the older numeric code.
  void SituacaoICMS(nfe::TICMS& icms, const std::string& st) {
    if (!existente_) {
      if (Simples() && st != "61") {
        icms.CST = dfe::cstVazio;
        if (st == "30")
          icms.CST = dfe::cst61;
        else
          icms.CSOSN = dfe::StrToCSOSNIcms(st);
      } else {
        icms.CST = dfe::StrToCSTIcms(st);
        icms.CSOSN = dfe::csosnVazio;
      }
      return;
    }
    const int codigo = rtl::StrToIntDef(st, -1);
    if (Simples() && st != "30") {
      icms.CST = dfe::cstVazio;
      if (const auto c = CSOSNLegado(codigo)) icms.CSOSN = *c;
    } else if (const auto c = CSTLegado(codigo)) {
      icms.CST = *c;
    }
  }

  void ICMS(nfe::TDetCollectionItem& det) {
    const db::TQuery& it = m_.itens;
    nfe::TICMS& icms = det.Imposto.ICMS;
    icms.modBC = nfe::dbiValorOperacao;
    const std::string st = rtl::Trim(TextoGeraNfe(it, "situa_tribut"));
    if (st.empty()) Para("Atenção! a situação tributária do produto é de preenchimento obrigatório!");
    const int legado = rtl::StrToIntDef(st, -1);
    SituacaoICMS(icms, st);
    const int origem = Inteiro(it, "origem_mercadoria");
    if (origem >= 0 && origem <= 7) icms.orig = static_cast<dfe::TOrigemMercadoria>(origem);
    icms.vBC = Valor(it, "baseicms") > Currency(0) ? Valor(it, "baseicms") : Currency(0);
    icms.pICMS = Valor(it, "icms");
    icms.vICMS = Valor(it, "valoricms");
    icms.vICMSOp = 0;
    if (icms.CST == dfe::cst51) {
      icms.vICMSOp = Valor(it, "valoricmsop") > Currency(0) ? Valor(it, "valoricmsop") : Currency(0);
      const db::TField& beneficio = it.FieldByName("beneficiofiscal");
      const bool diferido = existente_ ? beneficio.AsInteger() > 0 : !beneficio.IsNull();
      if (diferido) {
        icms.pDif = Valor(it, "diferimento");
        icms.vICMSDif = icms.pDif * icms.vICMSOp / 100;
      }
    }
    // Relief: every situation in the send build; in the rebuild only those that admit it
    // (40, 41, 20, 50, 30, 70, 90).
    const bool desonera = !existente_ || legado == 2 || legado == 4 || legado == 5 ||
                          legado == 6 || legado == 8 || legado == 10 || legado == 11;
    if (desonera) {
      icms.vICMSDeson = Valor(it, "valoricmsdeson");
      somaDesonerado_ += icms.vICMSDeson;
      const std::string motivo = rtl::Trim(TextoGeraNfe(it, "motivoicmsdeson"));
      const int codigoMotivo = rtl::StrToIntDef(motivo, existente_ && motivo.empty() ? 0 : -1);
      if (const auto m = MotivoDesoneracao(codigoMotivo)) icms.motDesICMS = *m;
    }
    icms.qBCMonoRet = Valor(it, "qbcmonoret");
    icms.adRemICMSRet = Valor(it, "adremicmsret");
    icms.vICMSMonoRet = Valor(it, "vicmsmonoret");
    if (Simples() && (existente_ ? legado == 12 : st == "101")) CreditoSimples(icms);

    icms.modBCST = NumeroGeraNfe(it, "pauta") > 0 ? nfe::dbisPauta : nfe::dbisMargemValorAgregado;
    const bool semST = existente_ ? legado == 23 || legado == 24 : st == "41" || st == "60";
    const bool retido = existente_ ? legado == 20 : st == "500";
    if (semST) {
      icms.vBCSTDest = 0;
      icms.vBCSTRet = 0;
      icms.vICMSSTDest = 0;
      icms.pST = 0;
      icms.vICMSSTRet = 0;
      icms.vICMSSubstituto = 0;
    } else if (retido) {
      icms.vBCSTRet = Valor(it, "baseicmsst");
      icms.pST = Valor(it, "icmsst") + Valor(P(), "fundopobreza");
      icms.vICMSSTRet = Valor(it, "valoricmsst");
      icms.vICMSSubstituto = 0;
    } else {
      icms.pMVAST = Valor(it, "margemlucro");
      icms.pRedBCST = Valor(it, "reducao");
      icms.vBCST = Valor(it, "baseicmsst");
      icms.pICMSST = Valor(it, "icmsst");
      icms.vICMSST = Valor(it, "valoricmsst");
      icms.pRedBC = Valor(it, "reducao");
    }
    FundoPobreza(icms);
    if (Vazio(nota_, "consum_final"))
      Para("Atenção! O cliente não esta configurado o opção de consumidor final. Verifique seu "
           "cadastro!");
    PartilhaDestino(det);
  }

  void CreditoSimples(nfe::TICMS& icms) {
    const db::TQuery& it = m_.itens;
    db::TQuery q(&common::Cad().erp);
    q.SetSQL(
        "select aliquota from tabela_aliquota_simples where empresa = :empresa\n"
        "  and year(data) = year(current_date) and month(data) = month(current_date)\n"
        "  and coalesce(produzido, '') = coalesce(:produzido, '')\n"
        "order by codigo limit 1");
    q.ParamByName("empresa").SetAsInteger(o_.empresa);
    q.ParamByName("produzido").SetAsString(TextoGeraNfe(it, "produzido"));
    q.Open();
    if (q.IsEmpty())
      throw rtl::Exception(
          "A tabela de aliquota do simples nacional não está preenchida! Favor preencher para "
          "poder continuar!");
    icms.pCredSN = Valor(q, "aliquota");
    icms.vCredICMSSN = Valor(it, "total") * icms.pCredSN / 100;
    somaCreditoSN_ += icms.vCredICMSSN;
    ultimaAliquotaSN_ = icms.pCredSN;
  }

  // The poverty fund of the item, unless the note is interstate to a final consumer (whose
  // share goes with the destination's group).
  void FundoPobreza(nfe::TICMS& icms) {
    const db::TQuery& it = m_.itens;
    if (n_->Ide.idDest == nfe::doInterestadual && n_->Ide.indFinal == nfe::cfConsumidorFinal)
      return;
    if (NumeroGeraNfe(it, "fcp") > 0) {
      icms.vBCFCP = icms.vBC;
      icms.pFCP = Valor(it, "fcp");
      icms.vFCP = Arredonda2(icms.pFCP.ToExtended() * icms.vBC.ToExtended() / 100);
      somaFCP_ += icms.vFCP;
    }
    if (NumeroGeraNfe(it, "fcpst") > 0) {
      icms.vBCFCPST = icms.vBCST;
      icms.pFCPST = Valor(it, "fcpst");
      icms.vFCPST = Arredonda2(icms.pFCPST.ToExtended() * icms.vBCST.ToExtended() / 100);
      somaFCPST_ += icms.vFCPST;
    }
    if (NumeroGeraNfe(it, "fcpstret") > 0) {
      icms.vBCFCPSTRet = icms.vBCSTRet;
      icms.pFCPSTRet = Valor(it, "fcpstret");
      icms.vFCPSTRet = Arredonda2(icms.pFCPSTRet.ToExtended() * icms.vBCSTRet.ToExtended() / 100);
      somaFCPSTRet_ += icms.vFCPSTRet;
    }
  }

  void PartilhaDestino(nfe::TDetCollectionItem& det) {
    const db::TQuery& it = m_.itens;
    const nfe::TICMS& icms = det.Imposto.ICMS;
    if (!TemDIFAL(componente_.Configuracoes().Geral().ModeloDF(), n_->Ide.idDest,
                  n_->Ide.indFinal, n_->Dest.indIEDest, P().FieldByName("tipoempresa").AsInteger(),
                  false, dfe::CSTIcmsToStr(icms.CST), dfe::CSOSNIcmsToStr(icms.CSOSN),
                  n_->Ide.finNFe, n_->Ide.tpNF, det.Prod.CFOP))
      return;
    temDIFAL_ = true;
    nfe::TICMSUFDest& d = *det.Imposto.ICMSUFDest;
    d.vBCUFDest = Valor(it, "baseicms");
    d.vBCFCPUFDest = d.vBCUFDest;
    d.pFCPUFDest = Valor(it, "fcpufdest");
    d.vFCPUFDest = Valor(it, "valor_fcpufdest");
    // The destination's internal rate is kept in the ST rate column.
    d.pICMSUFDest = Valor(it, "icmsst");
    d.pICMSInter = Currency(AliquotaInterestadual(Inteiro(it, "origem_mercadoria"),
                                                  n_->Emit.EnderEmit.UF, n_->Dest.EnderDest.UF));
    d.pICMSInterPart = 100;
    d.vICMSUFDest = Valor(it, "valor_icmsufdest");
    d.vICMSUFRemet = Valor(it, "valor_icmsufrem");
    somaFCPUFDest_ += d.vFCPUFDest;
    somaICMSUFDest_ += d.vICMSUFDest;
    somaICMSUFRemet_ += d.vICMSUFRemet;
    const std::string st = rtl::Trim(TextoGeraNfe(it, "situa_tribut"));
    if (!existente_ && d.vICMSUFDest == Currency(0) &&
        (st == "00" || st == "10" || st == "20" || st == "51" || st == "70" || st == "90")) {
      if (!difalZerado_.empty()) difalZerado_ += ", ";
      difalZerado_ += det.Prod.cProd + " - " + det.Prod.xProd;
    }
  }

  void IPI(nfe::TDetCollectionItem& det) {
    const db::TQuery& it = m_.itens;
    const std::string cfop = rtl::Trim(TextoGeraNfe(it, "cfop"));
    if (Tipo() == 4 ||
        !(NumeroGeraNfe(it, "ipi") > 0 || cfop == "3551" || cfop == "3101" || cfop == "3102"))
      return;
    nfe::TIPI& ipi = *det.Imposto.IPI;
    const std::string st = rtl::Trim(TextoGeraNfe(it, "situa_tribut_ipi"));
    bool isento = false;
    if (existente_) {
      const int codigo = rtl::StrToIntDef(st, -1);
      if (const auto c = CSTIPILegado(codigo)) ipi.CST = *c;
      isento = codigo == 2 || codigo == 4 || codigo == 5 || codigo == 9 || codigo == 11 ||
               codigo == 12;
    } else {
      bool ok = false;
      const nfe::TpcnCstIpi cst = nfe::StrToCstIpi(ok, st);
      ipi.CST = ok ? cst : nfe::ipi00;
      isento = st == "02" || st == "04" || st == "05" || st == "52" || st == "54" || st == "55";
    }
    ipi.cSelo = "0";
    ipi.qSelo = 1;
    ipi.cEnq = isento ? TextoGeraNfe(it, "cenq") : std::string("999");
    ipi.qUnid = 0;
    ipi.vUnid = 0;
    ipi.CNPJProd = rtl::OnlyNumber(TextoGeraNfe(P(), "cnpj"));
    ipi.vBC = Valor(it, "total") + Valor(it, "valfrete");
    if (!existente_ && Devolucao() && !ContribuinteIPI()) {
      det.pDevol = 100;
      det.vIPIDevol = Valor(it, "valoripi");
    } else {
      ipi.pIPI = Valor(it, "ipi");
      ipi.vIPI = Valor(it, "valoripi");
    }
  }

  void ImpostosFederais(nfe::TDetCollectionItem& det) {
    const db::TQuery& it = m_.itens;
    PreencheII(it, det);
    nfe::TPIS& pis = det.Imposto.PIS;
    nfe::TCOFINS& cofins = det.Imposto.COFINS;
    const std::string stPis = rtl::Trim(TextoGeraNfe(it, "situa_tribut_pis"));
    const std::string stCofins = rtl::Trim(TextoGeraNfe(it, "situa_tribut_cofins"));
    if (existente_) {
      const int cp = rtl::StrToIntDef(stPis, -1), cc = rtl::StrToIntDef(stCofins, -1);
      if (CSTPisCofinsLegado(cp)) pis.CST = static_cast<dfe::TCSTPis>(cp);
      if (CSTPisCofinsLegado(cc)) cofins.CST = static_cast<dfe::TCSTCofins>(cc);
    } else {
      pis.CST = dfe::StrToCSTPis(stPis);
      cofins.CST = dfe::StrToCSTCofins(stCofins);
    }
    PreenchePISCOFINS(it, det);
  }

  // --- After the items ---

  bool AvisoDIFAL() {
    if (existente_ || difalZerado_.empty()) return true;
    if (Pergunta("DIFAL (ICMS UF destino) zerado nos itens: " + difalZerado_ + ". " +
                     "Verifique a alíquota interna do destino (ICMS ST) na configuração "
                     "tributária do produto/UF. " +
                     "Deseja continuar a emissão assim mesmo?",
                 "", ui::mtWarning))
      return true;
    m_.itens.Close();
    nota_.Close();
    return false;
  }

  void TextosAdicionais() {
    std::string& infCpl = n_->InfAdic.infCpl;
    if (somaCreditoSN_ > Currency(0))
      infCpl += " REGIME TRIBUTARIO SIMPLES NACIONAL PERMITE APROVEITAMENTO DE CREDITO DE ICMS "
                "NO VALOR DE R$" +
                rtl::FormatFloat("#,##0.00", somaCreditoSN_.ToExtended()) +
                " CORRESPONDENTE A ALIQUOTA DE " +
                rtl::FormatFloat("#,##0.00", ultimaAliquotaSN_.ToExtended()) +
                "%, NOS TERMOS DO ART. 23 DA LC 123/06.";
    if (nota_.FieldByName("mostratributosnota").AsInteger() == 1) infCpl += tributos_.Texto();
  }

  void Totais() {
    nfe::TTotal& t = n_->Total;
    const auto v = [this](const char* campo) { return Valor(nota_, campo); };
    *t.ISSQNtot = nfe::TISSQNtot{};
    *t.retTrib = nfe::TretTrib{};
    nfe::TICMSTot& icms = t.ICMSTot;
    icms.vBC = v("basecalculoicms");
    icms.vICMS = v("valoricms");
    icms.vST = v("valoricmssubstituicao");
    icms.vBCST = v("baseicmssubstituicao");
    icms.vFCP = somaFCP_;
    icms.vFCPST = somaFCPST_;
    icms.vFCPSTRet = somaFCPSTRet_;
    if (existente_) {
      icms.vICMSDeson = somaDesonerado_;
      const bool semDesoneracao =
          P().FieldByName("tipoempresa").AsInteger() >= 2 &&
          rtl::StrToIntDef(rtl::Trim(TextoGeraNfe(nota_, "remessa")), 0) == 0 &&
          TextoGeraNfe(P(), "uf") != UFCliente() && Tipo() == 2 &&
          (ConsumidorFinal() || Vazio(nota_, "inscricao"));
      if (semDesoneracao) icms.vICMSDeson = 0;
    } else if (somaDesonerado_ > Currency(0)) {
      icms.vICMSDeson = somaDesonerado_;
    }
    if (temDIFAL_) {
      icms.vFCPUFDest = somaFCPUFDest_;
      icms.vICMSUFDest = somaICMSUFDest_;
      icms.vICMSUFRemet = somaICMSUFRemet_;
    }
    icms.vNF = v("total");
    const bool entradas = o_.exportacaoContador && o_.exportacaoEntradas;
    icms.vProd = entradas ? v("total") : v("totalproduto");
    if (Devolucao() && !ContribuinteIPI())
      icms.vIPIDevol = v("totalipi");
    else
      icms.vIPI = v("totalipi");
    icms.vPIS = v("totalpis");
    icms.vCOFINS = v("totalcofins");
    icms.vII = v("totalii");
    icms.vFrete = v("valorfrete");
    icms.vSeg = v("valorseguro");
    icms.qBCMonoRet = v("qbcmonoret");
    icms.vICMSMonoRet = v("vicmsmonoret");
    icms.vDesc = entradas ? Currency(0) : v("valordesconto");
    icms.vOutro = v("valordespesas");
    if (!existente_) PreencheTotaisReforma(nota_, t);
  }

  void Intermediador() {
    nfe::TIde& ide = n_->Ide;
    if (ide.indPres != nfe::pcInternet) return;
    bool ok = false;
    if (!Vazio(nota_, "marketingplace_cnpj")) {
      ide.indIntermed = nfe::StrToIndIntermed(ok, "1");
      n_->infIntermed->CNPJ = TextoGeraNfe(nota_, "marketingplace_cnpj");
      n_->infIntermed->idCadIntTran = TextoGeraNfe(nota_, "marketingplace_id");
    } else {
      ide.indIntermed = nfe::StrToIndIntermed(ok, "0");
    }
  }

  // The payment form is compared with the company's codes in this order; the first equal
  // one decides.
  void Pagamentos() {
    db::TQuery& b = m_.qbaixas_nota;
    b.Close();
    b.Open();
    static const char* const kFormas[] = {"dinheiro", "cheque_avista", "boleto",
                                          "cartao_avista", "duplicata", "deposito",
                                          "assinatura", "adiantamento", "pix"};
    for (b.First(); !b.Eof(); b.Next()) {
      nfe::TpagCollectionItem& pag = n_->pag.New();
      pag.tpIntegra = dfe::tiNaoInformado;
      const int forma = b.FieldByName("form_pagto").AsInteger();
      std::string achada;
      for (const char* f : kFormas)
        if (P().FieldByName(f).AsInteger() == forma) {
          achada = f;
          break;
        }
      bool ok = false;
      if (achada == "dinheiro") {
        pag.tPag = nfe::fpDinheiro;
      } else if (achada == "cheque_avista") {
        pag.tPag = nfe::fpCheque;
      } else if (achada == "boleto") {
        pag.tPag = nfe::fpBoletoBancario;
      } else if (achada == "cartao_avista") {
        pag.tPag = TextoGeraNfe(b, "tipo") == "C" ? nfe::fpCartaoCredito : nfe::fpCartaoDebito;
        pag.CNPJ = rtl::OnlyNumber(TextoGeraNfe(b, "cnpj_bandeira"));
        pag.tBand = nfe::StrToBandeiraCartao(ok, rtl::Trim(TextoGeraNfe(b, "codigo_bandeira")));
        pag.cAut = TextoGeraNfe(b, "numero_cartao");
        pag.tpIntegra = dfe::tiPagIntegrado;
      } else if (achada == "duplicata") {
        pag.tPag = nfe::fpCreditoLoja;
      } else if (achada == "deposito") {
        pag.tPag = nfe::fpDepositoBancario;
      } else if (achada == "assinatura") {
        pag.tPag = nfe::fpCartaoCredito;
      } else if (achada == "adiantamento") {
        pag.tPag = nfe::fpOutro;
        pag.xPag = TextoGeraNfe(b, "descforma");
      } else if (achada == "pix") {
        pag.tPag = nfe::fpPagamentoInstantaneoEstatico;
      } else if (forma != 0) {
        pag.tPag = nfe::fpOutro;
        pag.xPag = TextoGeraNfe(b, "descforma");
      } else {
        pag.tPag = nfe::fpSemPagamento;
      }
      pag.vPag = Valor(b, "valor") - Valor(b, "troco");
      if (!(pag.vPag > Currency(0))) pag.tPag = nfe::fpSemPagamento;
    }
  }

  nfe::TRUViNFe& componente_;
  const TOpcoesGeraNFe& o_;
  const bool existente_;
  common::TCADNFE& m_;
  db::TQuery& nota_;
  nfe::TNFe* n_ = nullptr;
  TGradeItens grade_;
  TTributosAproximados tributos_;
  Currency somaFCP_, somaFCPST_, somaFCPSTRet_, somaDesonerado_;
  Currency somaFCPUFDest_, somaICMSUFDest_, somaICMSUFRemet_;
  Currency somaCreditoSN_, ultimaAliquotaSN_;
  bool temDIFAL_ = false;
  std::string difalZerado_;
};

}  // namespace

bool GeraNFe(nfe::TRUViNFe& componente, const TOpcoesGeraNFe& opcoes) {
  return TConstrutor(componente, opcoes, false).Executar();
}

bool GeraNFeExistente(nfe::TRUViNFe& componente, const TOpcoesGeraNFe& opcoes) {
  return TConstrutor(componente, opcoes, true).Executar();
}

int NumeraNFe(db::TConnection& conexao, const TNumeracaoNFe& nota,
              const std::function<bool()>& usaNumnota3) {
  // The question is asked outside the transaction, so no lock waits for the operator; the
  // decision is taken again inside it, which settles a race with another workstation.
  std::optional<bool> resposta;
  for (;;) {
    conexao.StartTransaction();
    try {
      db::TQuery q(&conexao);
      q.SetSQL("select codigo, coalesce(numnota3, 0) as numnota3 from parametros\n"
               "where empresa = :empresa order by codigo limit 1 for update");
      q.ParamByName("empresa").SetAsInteger(nota.empresa);
      q.Open();
      const int parametros = q.IsEmpty() ? 0 : q.FieldByName("codigo").AsInteger();
      const int numnota3 = q.IsEmpty() ? 0 : q.FieldByName("numnota3").AsInteger();
      q.Close();
      q.SetSQL("select coalesce(nota, '') as nota from nota where codigo = :codigo for update");
      q.ParamByName("codigo").SetAsInteger(nota.codigo);
      q.Open();
      const int atual = q.IsEmpty() ? 0 : rtl::StrToIntDef(rtl::Trim(q.Fields(0).AsString()), 0);
      q.Close();
      if (atual != 0) {
        conexao.Commit();
        return atual;
      }
      q.SetSQL(
          "select coalesce(max(cast(nota as unsigned)), 0) + 1 from nota\n"
          "where tipo = :tipo and coalesce(proprioterceiro, 0) = 0 and serie = :serie\n"
          "  and empresa = :empresa and nota regexp '^[0-9]+$'");
      q.ParamByName("tipo").SetAsInteger(nota.tipo);
      q.ParamByName("serie").SetAsString(nota.serie);
      q.ParamByName("empresa").SetAsInteger(nota.empresa);
      q.Open();
      int numero = q.Fields(0).AsInteger();
      q.Close();
      bool deNumnota3 = false;
      if (numero == 1 && numnota3 > 0) {
        if (!resposta) {
          conexao.Rollback();
          resposta = usaNumnota3 ? usaNumnota3() : false;
          continue;
        }
        if (!*resposta) {
          conexao.Rollback();
          return 0;
        }
        numero = numnota3;
        deNumnota3 = true;
      }
      const auto executa = [&conexao](const std::string& sql,
                                      const std::vector<std::pair<std::string, std::string>>& p) {
        db::TQuery u(&conexao);
        u.SetSQL(sql);
        for (const auto& [nome, valor] : p) u.ParamByName(nome).SetAsString(valor);
        u.ExecSQL();
      };
      const std::string n = std::to_string(numero);
      const std::string codigo = std::to_string(nota.codigo);
      if (!deNumnota3 && parametros > 0)
        executa("update parametros set numnota3 = 0 where codigo = :codigo",
                {{"codigo", std::to_string(parametros)}});
      executa("update nota set nota = :numero where codigo = :codigo",
              {{"numero", n}, {"codigo", codigo}});
      if (nota.tipomovimento == "PEDIDO") {
        executa("update pedido set numnota = :numero where codigo = :movimento",
                {{"numero", n}, {"movimento", std::to_string(nota.movimento)}});
        executa("update ct_receber set nota = :numero where movimento = :movimento and tipo = 'PEDIDO'",
                {{"numero", n}, {"movimento", std::to_string(nota.movimento)}});
      } else if (nota.tipomovimento == "CT_RECEBER") {
        executa("update pedido set numnota = :numero where cod_nota = :codigo",
                {{"numero", n}, {"codigo", codigo}});
        executa("update ct_receber set nota = :numero where cod_nota = :codigo",
                {{"numero", n}, {"codigo", codigo}});
      }
      conexao.Commit();
      return numero;
    } catch (...) {
      // Whatever failed, the lock and the half-written numbering go with the transaction.
      if (conexao.InTransaction()) conexao.Rollback();
      throw;
    }
  }
}

bool TemDIFAL(nfe::TpcnModeloDF modelo, nfe::TpcnDestinoOperacao destino,
              nfe::TpcnConsumidorFinal consumidorFinal, dfe::TindIEDest indIEDest,
              int tipoEmpresa, bool servico, const std::string& cst, const std::string& csosn,
              nfe::TpcnFinalidadeNFe finalidade, dfe::TTipoNFe tipoNF, const std::string& cfop) {
  if (modelo != nfe::moNFe || destino != nfe::doInterestadual ||
      consumidorFinal != nfe::cfConsumidorFinal || indIEDest != dfe::inNaoContribuinte ||
      tipoEmpresa < 2 || tipoEmpresa > 4 || servico || finalidade != nfe::fnNormal ||
      tipoNF != dfe::tnSaida)
    return false;
  const std::string c = SomenteNumeros(cfop);
  if (c == "6552" || c == "6922" || c == "6929") return false;
  std::string s = SomenteNumeros(cst);
  if (s.size() > 2) s = s.substr(s.size() - 2);
  if (s == "40" || s == "41") return false;
  std::string o = SomenteNumeros(csosn);
  if (o.size() > 3) o = o.substr(o.size() - 3);
  return o != "103" && o != "300" && o != "400";
}

double AliquotaInterestadual(int origem, const std::string& ufEmitente,
                             const std::string& ufDestinatario) {
  if (origem == 1 || origem == 2 || origem == 3 || origem == 8) return 4;
  if (UFSulSudeste(ufEmitente) && !UFSulSudeste(ufDestinatario)) return 7;
  return 12;
}

bool UFSulSudeste(const std::string& uf) {
  const std::string u = rtl::UpperCase(rtl::Trim(uf));
  return u == "PR" || u == "SC" || u == "RS" || u == "SP" || u == "RJ" || u == "MG";
}

std::string SomenteNumeros(const std::string& texto) { return rtl::OnlyNumber(texto); }

}  // namespace emission
