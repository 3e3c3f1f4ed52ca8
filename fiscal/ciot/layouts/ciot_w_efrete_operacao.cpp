// The eFrete requests that carry trips, invoices, payments and taxes: add operation, add
// trip, add payment and close. The same kind of data is written with different element sets
// and prefixes in each; those differences are the operator's layout.
#include <string>

#include "fiscal/ciot/layouts/efrete_internal.h"
#include "platform/rtl/strings.h"

namespace ciot::efrete {

namespace {

using dfe::tcDatHor;
using dfe::tcDe2;
using dfe::tcDe4;
using dfe::tcDe5;
using dfe::tcDe6;
using dfe::tcInt;
using dfe::tcStr;

constexpr const char* kDescIdPagamento = "Identificador do pagamento no sistema do Cliente.";
constexpr const char* kDescData = "Data em que o pagamento será liberado para saque.";
constexpr const char* kDescValor = "Valor do pagamento.";
constexpr const char* kDescTipoPagamento =
    "Tipo de pagamento que será usado pelo contratante. Restrito aos itens da enum: "
    "-TransferenciaBancaria -eFRETE";
constexpr const char* kDescCategoria =
    "Categoria relacionada ao pagamento realizado. Restrita aos membros da ENUM: "
    "-Adiantamento, -Estadia, -Quitacao, -SemCategoria, -Frota ";
constexpr const char* kDescDocumento = "Documento relacionado a viagem.";
constexpr const char* kDescIndicador = "Indicador de parcelamento.";
constexpr const char* kDescCreditado = "CPF ou CNPJ do recebedor do pagamento.";
constexpr const char* kDescParcela = "Número da parcela.";
constexpr const char* kDescCodigo = "Campo em validação pela ANTT.";
constexpr const char* kDescInstituicao =
    "Código de compensação da instituição bancária que será realizado o pagamento. ";
constexpr const char* kDescAgencia =
    "Agência na qual o contratado possui conta com dígito (se houver).";
constexpr const char* kDescConta = "Conta do contratado com dígito. ";

bool TemBanco(const TInformacoesBancarias& b) {
  return !b.InstituicaoBancaria.empty() || !b.Agencia.empty() || !b.Conta.empty();
}

void Impostos(TEscrita& w, const TImpostos& i, const char* prefixoCampos, int primeiroId,
              int occOutros) {
  const auto id = [&](int k) { return "AP" + std::to_string(primeiroId + k); };
  w.Campo(prefixoCampos, tcDe2, id(0).c_str(), "IRRF", 1, 1, R, i.IRRF, "Valor destinado ao IRRF");
  w.Campo(prefixoCampos, tcDe2, id(1).c_str(), "SestSenat", 1, 1, R, i.SestSenat,
          "Valor destinado ao SEST / SENAT");
  w.Campo(prefixoCampos, tcDe2, id(2).c_str(), "INSS", 1, 1, R, i.INSS,
          "Valor destinado ao INSS.");
  w.Campo(prefixoCampos, tcDe2, id(3).c_str(), "ISSQN", 1, 1, R, i.ISSQN,
          "Valor destinado ao ISSQN.");
  w.Campo(prefixoCampos, tcDe2, id(4).c_str(), "OutrosImpostos", 1, 1, occOutros, i.OutrosImpostos,
          "Valor destinado a outros impostos não previstos.");
  w.Campo(prefixoCampos, tcStr, id(5).c_str(), "DescricaoOutrosImpostos", 1, 1, O,
          i.DescricaoOutrosImpostos);
}

// --- Add operation ---

void ViagemDaOperacao(TEscrita& w, const TViagemCollectionItem& v, TpTipoViagem tipoViagem) {
  w.Abrir("adic:", "Viagens", "AP16");
  w.Campo("adic:", tcStr, "AP17", "DocumentoViagem", 1, 1, R, v.DocumentoViagem);
  w.Campo("adic:", tcInt, "AP18", "CodigoMunicipioOrigem", 1, 7, O, v.CodigoMunicipioOrigem);
  w.Campo("adic:", tcInt, "AP19", "CodigoMunicipioDestino", 1, 7, O, v.CodigoMunicipioDestino);
  w.Campo("adic:", tcStr, "AP20", "CepOrigem", 1, 1, O, v.CepOrigem);
  w.Campo("adic:", tcStr, "AP21", "CepDestino", 1, 1, O, v.CepDestino);
  w.Campo("adic:", tcInt, "AP22", "DistanciaPercorrida", 1, 7, R, v.DistanciaPercorrida);
  w.Campo("adic:", tcDe6, "AP22", "LatitudeOrigem", 1, 1, O, v.LatitudeOrigem);
  w.Campo("adic:", tcDe6, "AP22", "LongitudeOrigem", 1, 1, O, v.LongitudeOrigem);
  w.Campo("adic:", tcDe6, "AP22", "LatitudeDestino", 1, 1, O, v.LatitudeDestino);
  w.Campo("adic:", tcDe6, "AP22", "LongitudeDestino", 1, 1, O, v.LongitudeDestino);
  const TValoresOT& o = v.Valores;
  if (o.TotalOperacao > 0) {
    w.Abrir("obj2:", "Valores", "AP23");
    w.Campo("obj2:", tcDe2, "AP24", "TotalOperacao", 1, 1, R, o.TotalOperacao);
    w.Campo("obj2:", tcDe2, "AP25", "TotalViagem", 1, 1, R, o.TotalViagem);
    w.Campo("obj2:", tcDe2, "AP26", "TotalDeAdiantamento", 1, 1, R, o.TotalDeAdiantamento);
    w.Campo("obj2:", tcDe2, "AP27", "TotalDeQuitacao", 1, 1, R, o.TotalDeQuitacao);
    w.Campo("obj2:", tcDe2, "AP28", "Combustivel", 1, 1, R, o.Combustivel);
    w.Campo("obj2:", tcDe2, "AP29", "Pedagio", 1, 1, R, o.Pedagio);
    w.Campo("obj2:", tcDe2, "AP30", "OutrosCreditos", 1, 1, O, o.OutrosCreditos);
    w.Campo("obj2:", tcStr, "AP31", "JustificativaOutrosCreditos", 1, 1, O,
            o.JustificativaOutrosCreditos);
    w.Campo("obj2:", tcDe2, "AP32", "Seguro", 1, 1, R, o.Seguro);
    w.Campo("obj2:", tcDe2, "AP33", "OutrosDebitos", 1, 1, O, o.OutrosDebitos);
    w.Campo("obj2:", tcStr, "AP34", "JustificativaOutrosDebitos", 1, 1, O,
            o.JustificativaOutrosDebitos);
    w.Fechar("obj2:", "Valores");
  }
  w.Campo("obj2:", tcStr, "AP35", "TipoPagamento", 1, 20, R, TipoPagamentoToStr(v.TipoPagamento));
  if (v.NotasFiscais.Count() > 0) {
    w.Abrir("adic:", "NotasFiscais", "AP36");
    for (const TNotaFiscalCollectionItem& n : v.NotasFiscais) {
      w.Abrir("adic:", "NotaFiscal", "AP37");
      w.Campo("adic1:", tcStr, "AP38", "Numero", 1, 1, R, n.Numero);
      w.Campo("adic1:", tcStr, "AP39", "Serie", 1, 1, R, n.Serie);
      w.Campo("adic1:", tcStr, "AP39", "CnpjEmissor", 1, 14, O, n.CnpjEmissor);
      w.Campo("adic1:", tcDatHor, "AP40", "Data", 1, 1, O, n.Data);
      w.Campo("adic1:", tcDe2, "AP41", "ValorTotal", 1, 1, R, n.ValorTotal);
      w.Campo("adic1:", tcDe4, "AP42", "ValorDaMercadoriaPorUnidade", 1, 1, R,
              n.ValorDaMercadoriaPorUnidade);
      w.Campo("adic1:", tcInt, "AP43", "CodigoNCMNaturezaCarga", 1, 4, R,
              n.CodigoNCMNaturezaCarga);
      w.Campo("adic1:", tcStr, "AP44", "DescricaoDaMercadoria", 1, 1, O, n.DescricaoDaMercadoria);
      w.Campo("adic1:", tcStr, "AP45", "UnidadeDeMedidaDaMercadoria", 1, 1, R,
              UnidadeDeMedidaDaMercadoriaToStr(n.UnidadeDeMedidaDaMercadoria));
      w.Campo("adic1:", tcStr, "AP46", "TipoDeCalculo", 1, 1, R,
              ViagemTipoDeCalculoToStr(n.TipoDeCalculo));
      w.Campo("adic1:", tcDe4, "AP47", "ValorDoFretePorUnidadeDeMercadoria", 1, 1, O,
              n.ValorDoFretePorUnidadeDeMercadoria);
      w.Campo("adic1:", tcDe5, "AP48", "QuantidadeDaMercadoriaNoEmbarque", 1, 1, R,
              n.QuantidadeDaMercadoriaNoEmbarque);
      if (tipoViagem != TAC_Agregado) {
        w.Abrir("adic1:", "ToleranciaDePerdaDeMercadoria", "AP49");
        w.Campo("adic1:", tcStr, "AP50", "Tipo", 1, 1, R,
                TipoProporcaoToStr(n.ToleranciaDePerdaDeMercadoria.Tipo));
        w.Campo("adic1:", tcDe2, "AP51", "Valor", 1, 1, R, n.ToleranciaDePerdaDeMercadoria.Valor);
        w.Fechar("adic1:", "ToleranciaDePerdaDeMercadoria");
      }
      const TDiferencaDeFrete& d = n.DiferencaDeFrete;
      w.Abrir("adic1:", "DiferencaDeFrete", "AP52");
      w.Campo("obj2:", tcStr, "AP50", "Tipo", 1, 1, R, DiferencaFreteToStr(d.Tipo));
      w.Campo("obj2:", tcStr, "AP51", "Base", 1, 1, R, DiferencaFreteBaseCalculoToStr(d.Base));
      const auto margem = [&](const char* tag, const TDiferencaFreteMargem& m, const char* idG,
                              const char* idT, const char* idV) {
        w.Abrir("obj2:", tag, idG);
        w.Campo("obj2:", tcStr, idT, "Tipo", 1, 1, R, TipoProporcaoToStr(m.Tipo));
        w.Campo("obj2:", tcDe2, idV, "Valor", 1, 1, R, m.Valor);
        w.Fechar("obj2:", tag);
      };
      margem("Tolerancia", d.Tolerancia, "AP52", "AP53", "AP54");
      margem("MargemGanho", d.MargemGanho, "AP55", "AP56", "AP57");
      margem("MargemPerda", d.MargemPerda, "AP58", "AP59", "AP60");
      w.Fechar("adic1:", "DiferencaDeFrete");
      w.Fechar("adic:", "NotaFiscal");
    }
    w.Fechar("adic:", "NotasFiscais");
  }
  w.Fechar("adic:", "Viagens");
}

void PagamentoDaOperacao(TEscrita& w, const TPagamentoCollectionItem& p) {
  w.Abrir("adic:", "Pagamentos", "AP71");
  w.Campo("adic:", tcStr, "AP72", "IdPagamentoCliente", 1, 1, R, p.IdPagamentoCliente,
          kDescIdPagamento);
  w.Campo("adic:", tcDatHor, "AP73", "DataDeLiberacao", 1, 1, R, p.DataDeLiberacao, kDescData);
  w.Campo("adic:", tcDe2, "AP74", "Valor", 1, 1, R, p.Valor, kDescValor);
  w.Campo("obj2:", tcStr, "AP75", "TipoPagamento", 1, 1, R, TipoPagamentoToStr(p.TipoPagamento),
          kDescTipoPagamento);
  w.Campo("obj2:", tcStr, "AP76", "Categoria", 1, 1, R, TipoCategoriaPagamentoToStr(p.Categoria),
          kDescCategoria);
  w.Campo("adic:", tcStr, "AP77", "Documento", 1, 1, R, p.Documento, kDescDocumento);
  w.Campo("adic:", tcStr, "AP77", "IndicadorPagamento", 1, 1, R, p.IndicadorPagamento,
          kDescIndicador);
  w.Campo("adic:", tcStr, "AP77", "CpfCnpjCreditado", 1, 1, R, p.CpfCnpjCreditado,
          kDescCreditado);
  w.Campo("adic:", tcInt, "AP77", "NumeroParcela", 1, 1, O, p.NumeroParcela, kDescParcela);
  w.Campo("adic:", tcStr, "AP77", "CodigoPagamento", 1, 1, O, p.CodigoPagamento, kDescCodigo);
  const TInformacoesBancarias& b = p.InformacoesBancarias;
  if (p.TipoPagamento == TransferenciaBancaria && TemBanco(b)) {
    w.Abrir("obj2:", "InformacoesBancarias", "AP78");
    w.Campo("obj2:", tcStr, "AP79", "InstituicaoBancaria", 1, 1, O, b.InstituicaoBancaria,
            kDescInstituicao);
    w.Campo("obj2:", tcStr, "AP80", "Agencia", 1, 1, O, b.Agencia, kDescAgencia);
    w.Campo("obj2:", tcStr, "AP81", "Conta", 1, 1, O, b.Conta, kDescConta);
    w.Campo("obj2:", tcStr, "AP82", "TipoConta", 1, 15, O, TipoContaToStr(b.TipoConta));
    w.Fechar("obj2:", "InformacoesBancarias");
  }
  w.Campo("adic:", tcStr, "AP83", "InformacaoAdicional", 1, 1, O, p.InformacaoAdicional);
  w.Campo("adic:", tcStr, "AP83", "TipoChavePix", 1, 1, O, p.TipoChavePix);
  w.Campo("adic:", tcStr, "AP83", "ValorChavePix", 1, 77, O, p.ValorChavePix);
  w.Campo("adic:", tcStr, "AP83", "IdentificadorPix", 1, 32, O, p.IdentificadorPix);
  if (p.Categoria == tcpFrota)
    w.Campo("adic:", tcStr, "AP84", "CnpjFilialAbastecimento", 1, 1, O,
            p.CnpjFilialAbastecimento);
  w.Fechar("adic:", "Pagamentos");
}

// What differs between the seven party groups of the add-operation request.
struct TFormaParte {
  const char* tag;
  int idGrupo;
  int minDoc, maxDoc, minCep, maxCep, minMun, maxMun;
  int occTelefone, occResponsavel;
  bool rntrc;
  const char* descResponsavel;
};

constexpr TFormaParte kDestinatario{
    "Destinatario", 94, 11, 14, 8, 8, 7, 7, R, O, false,
    "Informar se é o responsável pelo pagamento da Operação de Transporte. True = Sim. "
    "False = Não"};
constexpr TFormaParte kContratante{"Contratante", 113, 11, 14, 1, 9, 7, 7, O, R, true, ""};
constexpr TFormaParte OutraParte(const char* tag, int id) {
  return {tag, id, 1, 1, 1, 9, 1, 7, R, O, false, ""};
}

// The IDs of a party's rows in table order; the addressee's do not follow the offsets.
std::string IdParte(const TFormaParte& f, int linha) {
  static constexpr const char* kDestinatarioIds[] = {
      "AP94",  "AP95",  "AP96",  "AP97",  "AP095", "AP096", "AP097", "AP098",
      "AP099", "AP100", "AP101", "AP102", "AP103", "AP104", "AP105", "AP106",
      "AP107", "AP108", "AP109", "AP110", "AP111", "AP115"};
  if (f.idGrupo == kDestinatario.idGrupo) return kDestinatarioIds[linha];
  return "AP" + std::to_string(f.idGrupo + linha);
}

void Parte(TEscrita& w, const TFormaParte& f, const TPessoa& p) {
  if (rtl::Trim(p.CpfOuCnpj).empty()) return;
  const auto id = [&](int linha) { return IdParte(f, linha); };
  w.Abrir("obj1:", f.tag, id(0).c_str());
  w.Campo("adic:", tcStr, id(1).c_str(), "NomeOuRazaoSocial", 1, 1, O, p.NomeOuRazaoSocial);
  w.Campo("adic:", tcStr, id(2).c_str(), "CpfOuCnpj", f.minDoc, f.maxDoc, R, p.CpfOuCnpj);
  const TEndereco& e = p.Endereco;
  if (e.CodigoMunicipio > 0) {
    w.Abrir("adic:", "Endereco", id(3).c_str());
    w.Campo("obj:", tcStr, id(4).c_str(), "Bairro", 1, 1, O, e.Bairro);
    w.Campo("obj:", tcStr, id(5).c_str(), "Rua", 1, 1, O, e.Rua);
    w.Campo("obj:", tcStr, id(6).c_str(), "Numero", 1, 1, O, e.Numero);
    w.Campo("obj:", tcStr, id(7).c_str(), "Complemento", 1, 1, O, e.Complemento);
    w.Campo("obj:", tcStr, id(8).c_str(), "CEP", f.minCep, f.maxCep, O, e.CEP);
    w.Campo("obj:", tcInt, id(9).c_str(), "CodigoMunicipio", f.minMun, f.maxMun, R,
            e.CodigoMunicipio);
    w.Fechar("adic:", "Endereco");
  }
  w.Campo("adic:", tcStr, id(10).c_str(), "EMail", 1, 1, O, p.EMail);
  const TTelefones& t = p.Telefones;
  if (t.Celular.Numero > 0 || t.Fixo.Numero > 0 || t.Fax.Numero > 0) {
    w.Abrir("adic:", "Telefones", id(11).c_str());
    const auto um = [&](const char* tag, const TTelefone& tel, int linha) {
      if (tel.Numero <= 0) return;
      w.Abrir("obj:", tag, id(linha).c_str());
      w.Campo("obj:", tcInt, id(linha + 1).c_str(), "DDD", 1, 2, f.occTelefone, tel.DDD);
      w.Campo("obj:", tcInt, id(linha + 2).c_str(), "Numero", 8, 9, f.occTelefone, tel.Numero);
      w.Fechar("obj:", tag);
    };
    um("Celular", t.Celular, 12);
    um("Fixo", t.Fixo, 15);
    um("Fax", t.Fax, 18);
    w.Fechar("adic:", "Telefones");
  }
  w.Campo("adic:", tcStr, id(21).c_str(), "ResponsavelPeloPagamento", 1, 1,
          f.occResponsavel, p.ResponsavelPeloPagamento ? "true" : "false", f.descResponsavel);
  if (f.rntrc) w.Campo("obj1:", tcStr, id(22).c_str(), "RNTRC", 1, 1, O, p.RNTRC);
  w.Fechar("obj1:", f.tag);
}

void Strings(TEscrita& w, const char* grupo, const char* idGrupo, const char* idItem,
             const TMensagemCollection& lista) {
  if (lista.Count() == 0) return;
  w.Abrir("adic:", grupo, idGrupo);
  for (const TMensagemCollectionItem& m : lista)
    w.Campo("adic:", tcStr, idItem, "string", 1, 1, R, m.Mensagem);
  w.Fechar("adic:", grupo);
}

// --- Add trip, add payment, close ---

enum class TPedido { AdicionarViagem, AdicionarPagamento, Encerrar };

void Bancarios(TEscrita& w, const TInformacoesBancarias& b, const char* ids[5]) {
  w.Abrir("obj:", "InformacoesBancarias", ids[0]);
  w.Campo("obj:", tcStr, ids[1], "InstituicaoBancaria", 1, 1, O, b.InstituicaoBancaria,
          kDescInstituicao);
  w.Campo("obj:", tcStr, ids[2], "Agencia", 1, 1, O, b.Agencia, kDescAgencia);
  w.Campo("obj:", tcStr, ids[3], "Conta", 1, 1, O, b.Conta, kDescConta);
  w.Campo("obj:", tcStr, ids[4], "TipoConta", 1, 15, R, TipoContaToStr(b.TipoConta));
  w.Fechar("obj:", "InformacoesBancarias");
}

void Viagem(TEscrita& w, const TViagemCollectionItem& v, TPedido pedido) {
  const bool enc = pedido == TPedido::Encerrar;
  const char* px = enc ? "enc:" : "adic:";
  w.Abrir(px, "Viagem", "AP12");
  w.Campo(px, tcStr, "AP13", "DocumentoViagem", 1, 1, O, v.DocumentoViagem);
  w.Campo(px, tcInt, "AP14", "CodigoMunicipioOrigem", 1, 7, R, v.CodigoMunicipioOrigem);
  w.Campo(px, tcInt, "AP15", "CodigoMunicipioDestino", 1, 7, R, v.CodigoMunicipioDestino);
  w.Campo(px, tcStr, "AP16", "CepOrigem", 1, 1, O, v.CepOrigem);
  w.Campo(px, tcStr, "AP17", "CepDestino", 1, 1, O, v.CepDestino);
  if (!enc) {
    w.Campo(px, tcDe6, "AP17", "LatitudeOrigem", 1, 1, O, v.LatitudeOrigem);
    w.Campo(px, tcDe6, "AP17", "LongitudeOrigem", 1, 1, O, v.LongitudeOrigem);
    w.Campo(px, tcDe6, "AP17", "LatitudeDestino", 1, 1, O, v.LatitudeDestino);
    w.Campo(px, tcDe6, "AP17", "LongitudeDestino", 1, 1, O, v.LongitudeDestino);
  }
  const TValoresOT& o = v.Valores;
  if (o.TotalOperacao > 0) {
    w.Abrir("obj:", "Valores", "AP19");
    w.Campo("obj:", tcDe2, "AP20", "TotalOperacao", 1, 1, R, o.TotalOperacao);
    w.Campo("obj:", tcDe2, "AP21", "TotalViagem", 1, 1, R, o.TotalViagem);
    w.Campo("obj:", tcDe2, "AP22", "TotalDeAdiantamento", 1, 1, R, o.TotalDeAdiantamento);
    w.Campo("obj:", tcDe2, "AP23", "TotalDeQuitacao", 1, 1, R, o.TotalDeQuitacao);
    w.Campo("obj:", tcDe2, "AP24", "Combustivel", 1, 1, R, o.Combustivel);
    w.Campo("obj:", tcDe2, "AP25", "Pedagio", 1, 1, R, o.Pedagio);
    w.Campo("obj:", tcDe2, "AP26", "OutrosCreditos", 1, 1, R, o.OutrosCreditos);
    w.Campo("obj:", tcStr, "AP27", "JustificativaOutrosCreditos", 1, 1, O,
            o.JustificativaOutrosCreditos);
    w.Campo("obj:", tcDe2, "AP28", "Seguro", 1, 1, R, o.Seguro);
    w.Campo("obj:", tcDe2, "AP29", "OutrosDebitos", 1, 1, R, o.OutrosDebitos);
    w.Campo("obj:", tcStr, "AP30", "JustificativaOutrosDebitos", 1, 1, O,
            o.JustificativaOutrosDebitos);
    w.Fechar("obj:", "Valores");
  }
  w.Campo("obj:", tcStr, "AP31", "TipoPagamento", 1, 20, R, TipoPagamentoToStr(v.TipoPagamento));
  const bool banco = TemBanco(v.InformacoesBancarias) &&
                     (enc || v.TipoPagamento == TransferenciaBancaria);
  if (banco) {
    const char* ids[5] = {"AP32", "AP33", "AP34", "AP35", "AP36"};
    Bancarios(w, v.InformacoesBancarias, ids);
  }
  if (v.NotasFiscais.Count() > 0) {
    if (enc) w.Abrir("enc:", "NotasFiscais", "AP37");
    for (const TNotaFiscalCollectionItem& n : v.NotasFiscais) {
      const char* grupo = enc ? "NotaFiscal" : "NotasFiscais";
      const char* pxMedida = enc ? "enc:" : "obj:";
      w.Abrir(px, grupo, "AP38");
      w.Campo(px, tcStr, "AP39", "Numero", 1, 1, O, n.Numero);
      w.Campo(px, tcStr, "AP40", "Serie", 1, 1, O, n.Serie);
      w.Campo(px, tcDatHor, "AP41", "Data", 1, 1, R, n.Data);
      w.Campo(px, tcDe2, "AP42", "ValorTotal", 1, 1, R, n.ValorTotal);
      w.Campo(px, tcDe4, "AP43", "ValorDaMercadoriaPorUnidade", 1, 1, R,
              n.ValorDaMercadoriaPorUnidade);
      w.Campo(px, tcInt, "AP44", "CodigoNCMNaturezaCarga", 1, 4, R, n.CodigoNCMNaturezaCarga);
      w.Campo(px, tcStr, "AP45", "DescricaoDaMercadoria", 1, 1, O, n.DescricaoDaMercadoria);
      w.Campo(pxMedida, tcStr, "AP46", "UnidadeDeMedidaDaMercadoria", 1, 1, R,
              UnidadeDeMedidaDaMercadoriaToStr(n.UnidadeDeMedidaDaMercadoria));
      w.Campo(pxMedida, tcStr, "AP47", "TipoDeCalculo", 1, 1, R,
              ViagemTipoDeCalculoToStr(n.TipoDeCalculo));
      w.Campo(px, tcDe4, "AP48", "ValorDoFretePorUnidadeDeMercadoria", 1, 1, R,
              n.ValorDoFretePorUnidadeDeMercadoria);
      w.Campo(px, tcDe5, "AP49", "QuantidadeDaMercadoriaNoEmbarque", 1, 1, R,
              n.QuantidadeDaMercadoriaNoEmbarque);
      if (enc)
        w.Campo(px, tcDe5, "AP49", "QuantidadeDaMercadoriaNoDesembarque", 1, 1, R,
                n.QuantidadeDaMercadoriaNoDesembarque);
      const TToleranciaDePerdaDeMercadoria& t = n.ToleranciaDePerdaDeMercadoria;
      if (t.Valor > 0) {
        w.Abrir(px, "ToleranciaDePerdaDeMercadoria", "AP50");
        w.Campo(px, tcStr, "AP51", "Tipo", 1, 1, R, TipoProporcaoToStr(t.Tipo));
        w.Campo(px, tcDe2, "AP52", "Valor", 1, 1, R, t.Valor);
        w.Fechar(px, "ToleranciaDePerdaDeMercadoria");
      }
      w.Fechar(px, grupo);
    }
    if (enc) w.Fechar("enc:", "NotasFiscais");
  }
  w.Fechar(px, "Viagem");
}

void Pagamento(TEscrita& w, const TPagamentoCollectionItem& p, TPedido pedido) {
  const bool enc = pedido == TPedido::Encerrar;
  const char* px = enc ? "enc:" : "adic:";
  w.Abrir(px, "Pagamento", "AP68");
  w.Campo(px, tcStr, "AP69", "IdPagamentoCliente", 1, 1, O, p.IdPagamentoCliente,
          kDescIdPagamento);
  w.Campo(px, tcDatHor, "AP70", "DataDeLiberacao", 1, 1, R, p.DataDeLiberacao, kDescData);
  w.Campo(px, tcDe2, "AP71", "Valor", 1, 1, R, p.Valor, kDescValor);
  w.Campo(enc ? "enc:" : "obj:", tcStr, "AP72", "TipoPagamento", 1, 1, R,
          TipoPagamentoToStr(p.TipoPagamento), kDescTipoPagamento);
  if (!enc) {
    w.Campo("obj:", tcStr, "AP73", "Categoria", 1, 1, R,
            TipoCategoriaPagamentoToStr(p.Categoria), kDescCategoria);
    w.Campo("adic:", tcStr, "AP74", "Documento", 1, 1, O, p.Documento, kDescDocumento);
    w.Campo("adic:", tcStr, "AP74", "IndicadorPagamento", 1, 1, R, p.IndicadorPagamento,
            kDescIndicador);
    w.Campo("adic:", tcStr, "AP74", "CpfCnpjCreditado", 1, 1, R, p.CpfCnpjCreditado,
            kDescCreditado);
    w.Campo("adic:", tcInt, "AP74", "NumeroParcela", 1, 1, O, p.NumeroParcela, kDescParcela);
  }
  const bool banco = TemBanco(p.InformacoesBancarias) &&
                     (pedido != TPedido::AdicionarViagem ||
                      p.TipoPagamento == TransferenciaBancaria);
  if (banco) {
    const char* ids[5] = {"AP75", "AP76", "AP77", "AP78", "AP79"};
    Bancarios(w, p.InformacoesBancarias, ids);
  }
  w.Campo(px, tcStr, "AP80", "InformacaoAdicional", 1, 1, O, p.InformacaoAdicional);
  if (!enc) {
    w.Campo("adic:", tcStr, "AP80", "TipoChavePix", 1, 1, O, p.TipoChavePix);
    w.Campo("adic:", tcStr, "AP80", "ValorChavePix", 1, 77, O, p.ValorChavePix);
    w.Campo("adic:", tcStr, "AP80", "IdentificadorPix", 1, 32, O, p.IdentificadorPix);
    if (p.Categoria == tcpFrota)
      w.Campo("adic:", tcStr, "AP81", "CnpjFilialAbastecimento", 1, 1, R,
              p.CnpjFilialAbastecimento);
  }
  w.Fechar(px, "Pagamento");
}

}  // namespace

void TEscrita::AdicionarOperacao() {
  TEscrita& w = *this;
  const TAdicionarOperacao& a = ciot_.AdicionarOperacao;
  const TpTipoViagem tv = a.TipoViagem;
  const bool tac = tv == TAC_Agregado, frota = tv == Frota;
  w.Campo("obj1:", tcStr, "AP01", "TipoViagem", 1, 1, R, TipoViagemToStr(tv));
  w.Campo("obj1:", tcStr, "AP02", "TipoPagamento", 1, 20, R, TipoPagamentoToStr(a.TipoPagamento));
  w.Campo("adic:", tcStr, "AP04", "MatrizCNPJ", 14, 14, R, a.MatrizCNPJ);
  w.Campo("adic:", tcStr, "AP05", "FilialCNPJ", 14, 14, O, a.FilialCNPJ);
  w.Campo("adic:", tcStr, "AP06", "IdOperacaoCliente", 1, 1, O, a.IdOperacaoCliente,
          "Id / Chave primária da operação de transporte no sistema do Cliente.");
  if (!tac) w.Campo("adic:", tcDatHor, "AP07", "DataInicioViagem", 10, 10, R, a.DataInicioViagem);
  w.Campo("adic:", tcDatHor, "AP08", "DataFimViagem", 10, 10, R, a.DataFimViagem,
          "Data prevista para o fim de viagem.");
  if (!tac) {
    w.Campo("adic:", tcInt, "AP09", "CodigoNCMNaturezaCarga", 1, 4, R, a.CodigoNCMNaturezaCarga);
    w.Campo("adic:", tcDe5, "AP10", "PesoCarga", 1, 1, R, a.PesoCarga);
  }
  if (!tac && tv != Fracionado)
    w.Campo("adic:", tcStr, "AP11", "TipoEmbalagem", 1, 1, R, TipoEmbalagemToStr(a.TipoEmbalagem));
  if (tv == Padrao || tv == Fracionado)
    for (const TViagemCollectionItem& v : a.Viagens) ViagemDaOperacao(w, v, tv);
  if (!frota) {
    w.Abrir("obj1:", "Impostos", "AP64");
    Impostos(w, a.Impostos, "obj2:", 65, O);
    w.Fechar("obj1:", "Impostos");
  }
  for (const TPagamentoCollectionItem& p : a.Pagamentos) PagamentoDaOperacao(w, p);
  if (!a.Contratado.CpfOuCnpj.empty()) {
    w.Abrir("adic:", "Contratado", "AP85");
    w.Campo("adic:", tcStr, "AP86", "CpfOuCnpj", 1, 1, R, a.Contratado.CpfOuCnpj);
    w.Campo("adic:", tcStr, "AP87", "RNTRC", 1, 1, R, a.Contratado.RNTRC);
    w.Fechar("adic:", "Contratado");
  }
  if (!a.Motorista.CpfOuCnpj.empty()) {
    w.Abrir("adic:", "Motorista", "AP88");
    w.Campo("adic:", tcStr, "AP89", "CpfOuCnpj", 1, 11, R, a.Motorista.CpfOuCnpj,
            "CPF ou CNPJ do Motorista.");
    w.Campo("adic:", tcStr, "AP90", "CNH", 1, 11, R, a.Motorista.CNH);
    if (a.Motorista.Celular.Numero != 0) {
      w.Abrir("obj1:", "Celular", "AP91");
      w.Campo("obj:", tcInt, "AP92", "DDD", 1, 2, R, a.Motorista.Celular.DDD);
      w.Campo("obj:", tcInt, "AP38", "Numero", 8, 9, R, a.Motorista.Celular.Numero);
      w.Fechar("obj1:", "Celular");
    }
    w.Fechar("adic:", "Motorista");
  }
  if (!frota) Parte(w, kDestinatario, a.Destinatario);
  Parte(w, kContratante, a.Contratante);
  if (!frota) {
    Parte(w, OutraParte("Subcontratante", 136), a.Subcontratante);
    Parte(w, OutraParte("Consignatario", 158), a.Consignatario);
    Parte(w, OutraParte("TomadorServico", 180), a.TomadorServico);
  }
  Parte(w, OutraParte("Remetente", 202), a.Remetente);
  Parte(w, OutraParte("ProprietarioCarga", 224), a.ProprietarioCarga);
  for (const TVeiculoCollectionItem& v : a.Veiculos) {
    w.Abrir("adic:", "Veiculos", "AP246");
    w.Campo("adic1:", tcStr, "AP247", "Placa", 1, 7, R, v.Placa());
    w.Fechar("adic:", "Veiculos");
  }
  w.Campo("adic:", tcStr, "AP207", "CodigoIdentificacaoOperacaoPrincipal", 1, 1, O,
          a.CodigoIdentificacaoOperacaoPrincipal);
  Strings(w, "ObservacoesAoTransportador", "AP208", "AP250", a.ObservacoesAoTransportador);
  Strings(w, "ObservacoesAoCredenciado", "AP251", "AP252", a.ObservacoesAoCredenciado);
  if (a.EntregaDocumentacao != edNenhum)
    w.Campo("adic:", tcStr, "AP253", "EntregaDocumentacao", 1, 1, R,
            EntregaDocumentacaoToStr(a.EntregaDocumentacao));
  w.Campo("adic:", tcInt, "AP254", "QuantidadeSaques", 1, 1, R, a.QuantidadeSaques);
  w.Campo("adic:", tcInt, "AP255", "QuantidadeTransferencias", 1, 1, R, a.QuantidadeTransferencias);
  w.Campo("adic:", tcDe2, "AP256", "ValorSaques", 1, 1, R, a.ValorSaques);
  w.Campo("adic:", tcDe2, "AP257", "ValorTransferencias", 1, 1, R, a.ValorTransferencias);
  if (!tac) {
    w.Campo("adic:", tcStr, "AP258", "CodigoTipoCarga", 1, 1, R, TipoCargaToStr(a.CodigoTipoCarga));
    w.Logico("adic:", "AP259", "AltoDesempenho", a.AltoDesempenho);
    if (a.ContratantesCargaFracionada.Count() > 0) {
      w.Abrir("adic:", "ContratantesCargaFracionada", "AP216");
      for (const TPessoa& p : a.ContratantesCargaFracionada)
        w.Campo("adic:", tcStr, "AP216", "string", 1, 14, R, p.CpfOuCnpj);
      w.Fechar("adic:", "ContratantesCargaFracionada");
    }
    w.Logico("adic:", "AP259", "ComposicaoVeicular", a.ComposicaoVeicular);
    w.Logico("adic:", "AP259", "RetornoVazio", a.RetornoVazio);
  }
}

void TEscrita::AdicionarViagem() {
  const TAdicionarViagem& a = ciot_.AdicionarViagem;
  Campo("obj:", tcStr, "KP02", "CodigoIdentificacaoOperacao", 1, 1, O,
        a.CodigoIdentificacaoOperacao);
  Abrir("adic:", "Viagens", "AP12");
  for (const TViagemCollectionItem& v : a.Viagens) Viagem(*this, v, TPedido::AdicionarViagem);
  Fechar("adic:", "Viagens");
  Abrir("adic:", "Pagamentos", "AP68");
  for (const TPagamentoCollectionItem& p : a.Pagamentos)
    Pagamento(*this, p, TPedido::AdicionarViagem);
  Fechar("adic:", "Pagamentos");
  Logico("obj:", "AP259", "NaoAdicionarParcialmente", a.NaoAdicionarParcialmente);
}

void TEscrita::AdicionarPagamento() {
  const TAdicionarPagamento& a = ciot_.AdicionarPagamento;
  Campo("obj:", tcStr, "KP02", "CodigoIdentificacaoOperacao", 1, 1, O,
        a.CodigoIdentificacaoOperacao);
  Abrir("adic:", "Pagamentos", "AP68");
  for (const TPagamentoCollectionItem& p : a.Pagamentos)
    Pagamento(*this, p, TPedido::AdicionarPagamento);
  Fechar("adic:", "Pagamentos");
}

void TEscrita::EncerrarOperacao() {
  const TEncerrarOperacao& e = ciot_.EncerrarOperacao;
  Campo("obj:", tcStr, "QP02", "CodigoIdentificacaoOperacao", 1, 1, R,
        e.CodigoIdentificacaoOperacao);
  Campo("obj:", tcDe2, "QP03", "PesoCarga", 1, 1, O, e.PesoCarga);
  if (e.Viagens.Count() > 0) {
    Abrir("enc:", "Viagens", "AP12");
    for (const TViagemCollectionItem& v : e.Viagens) Viagem(*this, v, TPedido::Encerrar);
    Fechar("enc:", "Viagens");
  }
  if (e.Pagamentos.Count() > 0) {
    Abrir("enc:", "Pagamentos", "AP68");
    for (const TPagamentoCollectionItem& p : e.Pagamentos) Pagamento(*this, p, TPedido::Encerrar);
    Fechar("enc:", "Pagamentos");
  }
  const TImpostos& i = e.Impostos;
  if (i.IRRF > 0 || i.SestSenat > 0 || i.INSS > 0 || i.ISSQN > 0 || i.OutrosImpostos > 0) {
    Abrir("obj:", "Impostos", "AP61");
    Impostos(*this, i, "obj:", 62, R);
    Fechar("obj:", "Impostos");
  }
  Campo("obj:", tcInt, "AP254", "QuantidadeSaques", 1, 1, O, e.QuantidadeSaques);
  Campo("obj:", tcInt, "AP255", "QuantidadeTransferencias", 1, 1, O, e.QuantidadeTransferencias);
}

}  // namespace ciot::efrete
