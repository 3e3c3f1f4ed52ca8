#include "boleto/bancos/banco_mercantil.h"

#include <vector>

#include "boleto/banco_class_internal.h"
#include "boleto/boleto.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace boleto {

namespace {

constexpr TOcorrenciaBanco kOcorrenciasMercantil[] = {
    Ocorrencia(2, toRetornoRegistroConfirmado, "Entrada confirmada"),
    Ocorrencia(3, toRetornoRegistroRecusado, "Entrada rejeitada"),
    Ocorrencia(4, toRetornoBaixaTransferenciaParaDesconto, "Transferência de contrato"),
    Ocorrencia(6, toRetornoLiquidado, "Liquidado"),
    Ocorrencia(9, toRetornoBaixaAutomatica, "Baixa Automática"),
    Ocorrencia(10, toRetornoBaixadoViaArquivo, "Baixa pedido do cedente"),
    Ocorrencia(12, toRetornoAbatimentoConcedido, "Abatimento/Desconto concedido"),
    Ocorrencia(13, toRetornoAbatimentoCancelado, "Abatimento/Desconto cancelado"),
    Ocorrencia(14, toRetornoVencimentoAlterado, "Alteração de vencimento"),
    Ocorrencia(15, toRetornoLiquidadoEmCartorio, "Liquidado em cartório"),
    Ocorrencia(16, toRetornoChequePendenteCompensacao, "Liquidado com cheque a compensar"),
    Ocorrencia(19, toRetornoProtestado, "Alteração de instrução protesto"),
    Ocorrencia(22, toRetornoAlteracaoSeuNumero, "Alteração de seu número"),
    Ocorrencia(23, toRetornoDebitoEmConta, "Liquidado por débito em conta"),
    Ocorrencia(24, toRetornoLiquidadoPorConta, "Liquidado pelo Banco Correspondente"),
    Ocorrencia(31, toRetornoBaixadoFrancoPagamento, "Baixa franco de pagamento"),
    Ocorrencia(55, toRetornoAlteracaoInstrucao, "Instrução codificada"),
    Ocorrencia(56, toRetornoSustacaoSolicitada, "Sustar protesto e manter em carteira"),
};

constexpr TTabelaOcorrencias kTabelaOcorrenciasMercantil{
    .Comum = kOcorrenciasMercantil,
    .TipoNaoListado = toTipoOcorrenciaNenhum,
    .CodigoNaoListado = "",
};

// Remittance codes: those read back, and those the detail writes (positions 109-110).
constexpr TOcorrenciaBanco kMovimentosLidosMercantil[] = {
    SoLeitura(2, toRemessaBaixar),
    SoLeitura(4, toRemessaConcederAbatimento),
    SoLeitura(5, toRemessaCancelarAbatimento),
    SoLeitura(6, toRemessaAlterarVencimento),
    SoLeitura(7, toRemessaAlterarUsoEmpresa),
    SoLeitura(9, toRemessaProtestar),
    SoLeitura(10, toRemessaNaoProtestar),
    SoLeitura(18, toRemessaCancelarInstrucaoProtestoBaixa),
    SoLeitura(19, toRemessaCancelarInstrucaoProtesto),
    SoLeitura(31, toRemessaOutrasOcorrencias),
    SoLeitura(34, toRemessaBaixaporPagtoDiretoCedente),
    SoLeitura(90, toRemessaOutrasAlteracoes),
};
constexpr TOcorrenciaBanco kMovimentosEscritosMercantil[] = {
    SoEscrita(2, toRemessaBaixar),
    SoEscrita(4, toRemessaConcederAbatimento),
    SoEscrita(5, toRemessaCancelarAbatimento),
    SoEscrita(6, toRemessaAlterarVencimento),
    SoEscrita(8, toRemessaAlterarNumeroControle),
    SoEscrita(9, toRemessaProtestar),
    SoEscrita(18, toRemessaCancelarInstrucaoProtestoBaixa),
    SoEscrita(19, toRemessaCancelarInstrucaoProtesto),
    SoEscrita(31, toRemessaOutrasOcorrencias),
};
constexpr TTabelaOcorrencias kMovimentosLidosTabelaMercantil{
    .Comum = kMovimentosLidosMercantil,
    .TipoNaoListado = toRemessaRegistrar,
    .CodigoNaoListado = "01",
};
constexpr TTabelaOcorrencias kMovimentosEscritosTabelaMercantil{
    .Comum = kMovimentosEscritosMercantil,
    .TipoNaoListado = toRemessaRegistrar,
    .CodigoNaoListado = "01",
};

constexpr TDadosBanco kDadosMercantil{
    .Nome = "Banco Mercantil",
    .Numero = 389,
    .Digito = 1,
    .TamanhoMaximoNossoNum = 6,
    .TamanhoCarteira = 2,
    .Ocorrencias = &kTabelaOcorrenciasMercantil,
    .MovimentosLidos = &kMovimentosLidosTabelaMercantil,
    .MovimentosEscritos = &kMovimentosEscritosTabelaMercantil,
};

// Header (type 0), CNAB 400 — "Banco Mercantil — Cobrança, layout CNAB 400".
constexpr TCampoCnab kHeader400Mercantil[] = {
    {1, 11, 'X', "Identificação do registro, do arquivo e do serviço"},
    {12, 26, 'X', "Literal de serviço"},
    {27, 30, 'X', "Agência"},
    {31, 45, '9', "CNPJ/CPF do cedente"},
    {46, 46, 'X', "Branco"},
    {47, 76, 'X', "Nome da empresa"},
    {77, 79, '9', "Código do banco"},
    {80, 94, 'X', "Nome do banco"},
    {95, 100, '9', "Data de gravação"},
    {101, 381, 'X', "Brancos"},
    {382, 389, 'X', "Identificação do layout"},
    {390, 394, '9', "Número da remessa"},
    {395, 400, '9', "Número sequencial do registro"},
};

constexpr TCampoCnab kDetalhe400Mercantil[] = {
    {1, 1, '9', "Identificação do registro"},
    {2, 4, '9', "Código da multa"},
    {5, 17, '9', "Percentual da multa"},
    {18, 23, '9', "Data da multa"},
    {24, 28, 'X', "Brancos"},
    {29, 37, '9', "Código do cedente"},
    {38, 62, '9', "Uso da empresa"},
    {63, 77, '9', "Nosso número"},
    {78, 82, 'X', "Brancos"},
    {83, 97, '9', "CNPJ/CPF do cedente"},
    {98, 107, '9', "Valor do título"},
    {108, 108, '9', "Carteira"},
    {109, 110, '9', "Código de ocorrência"},
    {111, 120, 'X', "Número do documento"},
    {121, 126, '9', "Data de vencimento"},
    {127, 139, '9', "Valor do título"},
    {140, 142, '9', "Código do banco"},
    {143, 147, '9', "Agência cobradora"},
    {148, 149, '9', "Espécie do título"},
    {150, 150, 'X', "Aceite"},
    {151, 156, '9', "Data de emissão"},
    {157, 158, 'Z', "Instrução 1"},
    {159, 160, 'Z', "Instrução 2"},
    {161, 173, '9', "Valor da mora"},
    {174, 179, '9', "Data limite do desconto"},
    {180, 192, '9', "Valor do desconto"},
    {193, 218, '9', "Zeros"},
    {219, 220, '9', "Tipo de inscrição do sacado"},
    {221, 234, '9', "Número de inscrição do sacado"},
    {235, 274, 'X', "Nome do sacado"},
    {275, 314, 'X', "Endereço do sacado"},
    {315, 326, 'X', "Bairro do sacado"},
    {327, 334, 'Z', "CEP do sacado"},
    {335, 349, 'X', "Cidade do sacado"},
    {350, 351, 'X', "UF do sacado"},
    {352, 381, 'X', "Sacador/avalista"},
    {382, 393, 'X', "Brancos"},
    {394, 394, '9', "Tipo de moeda"},
    {395, 400, '9', "Número sequencial do registro"},
};

const TRegistroCnab kRegistros400Mercantil[] = {
    {"Header", 400, Marca400('0'), kHeader400Mercantil},
    {"Transação", 400, Marca400('1'), kDetalhe400Mercantil},
};

}  // namespace

TRUViBancoMercantil::TRUViBancoMercantil(TRUViBanco& owner) : TRUViBancoClass(owner, kDadosMercantil) {}

std::span<const TRegistroCnab> TRUViBancoMercantil::RegistrosCnab() const {
  static const std::vector<TRegistroCnab> registros = {kRegistros400Mercantil[0], kRegistros400Mercantil[1],
                                                        RegistrosGenericos400()[1]};
  return registros;
}

std::string TRUViBancoMercantil::Modalidade() const {
  return rtl::Trim(Cedente().Modalidade).size() == 2 ? Cedente().Modalidade : "22";
}

std::string TRUViBancoMercantil::CalcularDigitoVerificador(TRUViTitulo& titulo) {
  fpModulo.CalculoPadrao();
  fpModulo.Documento = Cedente().Agencia() + Modalidade() + titulo.Carteira() + rtl::PadRight(titulo.NossoNumero(), 6, '0');
  fpModulo.Calcular();
  return std::to_string(fpModulo.DigitoFinal());
}

std::string TRUViBancoMercantil::MontarNossoNumeroComDigito(TRUViTitulo& titulo) {
  return rtl::Copy(rtl::PadRight(Cedente().Agencia(), 4, '0'), 1, 4) + Modalidade() + titulo.Carteira() +
         rtl::PadRight(titulo.NossoNumero(), 6, '0') + CalcularDigitoVerificador(titulo);
}

std::string TRUViBancoMercantil::DefineCampoLivreCodigoBarras(TRUViTitulo& titulo) {
  return MontarNossoNumeroComDigito(titulo) + rtl::Copy(rtl::PadRight(Cedente().CodigoCedente, 9, '0'), 1, 9) +
         (titulo.ValorDesconto > rtl::Currency(0) ? "0" : "2");
}

std::string TRUViBancoMercantil::MontarCampoNossoNumero(TRUViTitulo& titulo) {
  return MontarNossoNumeroComDigito(titulo).substr(4, 11);
}

std::string TRUViBancoMercantil::MontarCampoCodigoCedente(TRUViTitulo&) {
  return Cedente().Agencia() + "-" + Cedente().AgenciaDigito + "/" + Cedente().CodigoCedente;
}

std::string TRUViBancoMercantil::TipoOcorrenciaToDescricao(TRUViTipoOcorrencia tipo) {
  const std::string codigo = TipoOcorrenciaToCod(tipo);
  return rtl::IntToStrZero(InteiroDef(codigo, 0), 2) + "-" + (codigo.empty() ? "" : TRUViBancoClass::TipoOcorrenciaToDescricao(tipo));
}

void TRUViBancoMercantil::GerarRegistroHeader400(int numeroRemessa, rtl::TStringList& remessa) {
  const TRUViCedente& c = Cedente();
  remessa.Add(rtl::UpperCase(MontarRegistro(
      kRegistros400Mercantil[0],
      {"01REMESSA01", "COBRANCA", rtl::OnlyNumber(c.Agencia()), Documento(c.CNPJCPF()), "", c.NomeCedente, "389",
       "BANCO MERCANTIL", DataCnab(Agora(), "ddmmyy"), "", "01600", std::to_string(numeroRemessa), "000001"})));
}

void TRUViBancoMercantil::GerarRegistroTransacao400(TRUViTitulo& titulo, rtl::TStringList& remessa) {
  const TRUViCedente& c = Cedente();
  const TRUViSacado& s = titulo.Sacado;
  const std::string movimento =
      MovimentoDoTitulo(titulo, TipoOcorrenciaToCodRemessa(titulo.OcorrenciaOriginal.Tipo), fpNome);
  const bool multa = titulo.PercentualMulta > 0;
  const std::string registro = MontarRegistro(
      kRegistros400Mercantil[1],
      {"1", multa ? "092" : "000", std::to_string(rtl::Round(titulo.PercentualMulta * 100.0L)),
       DataCnab(rtl::IncDay(titulo.Vencimento(), 1), "ddmmyy"), "", c.CodigoCedente, titulo.SeuNumero,
       MontarNossoNumeroComDigito(titulo), "", Documento(c.CNPJCPF()), Centavos(titulo.ValorDocumento()), "1",
       movimento, titulo.NumeroDocumento, DataCnab(titulo.Vencimento(), "ddmmyy"), Centavos(titulo.ValorDocumento()),
       "389", "00000", "01", titulo.Aceite == atSim ? "S" : "N", DataCnab(titulo.DataDocumento, "ddmmyy"),
       titulo.Instrucao1, titulo.Instrucao2, Centavos(titulo.ValorMoraJuros),
       titulo.DataDesconto > 0 ? DataCnab(titulo.DataDesconto, "ddmmyy") : "0", Centavos(titulo.ValorDesconto), "0",
       s.Pessoa == pFisica ? "01" : s.Pessoa == pJuridica ? "02" : "99", Documento(s.CNPJCPF), s.NomeSacado,
       s.Logradouro + s.Numero, s.Bairro, rtl::OnlyNumber(s.CEP), s.Cidade, s.UF, s.SacadoAvalista.NomeAvalista, "", "1",
       std::to_string(remessa.Count() + 1)});
  remessa.Add(rtl::UpperCase(registro));
}

}  // namespace boleto
