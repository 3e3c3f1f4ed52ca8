#include "boleto/bancos/banco_brasil_sicoob.h"

#include <vector>

#include "boleto/banco_class_internal.h"
#include "boleto/boleto.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace boleto {

namespace {

constexpr TOcorrenciaBanco kOcorrenciasBrasilSicoob[] = {
    Ocorrencia(2, toRetornoRegistroConfirmado, "02-Confirmação de Entrada de Título"),
    Ocorrencia(3, toRetornoComandoRecusado, "03-Comando recusado"),
    Ocorrencia(5, toRetornoLiquidadoSemRegistro, "05-Liquidado sem registro"),
    Ocorrencia(6, toRetornoLiquidado, "06-Liquidação Normal"),
    Ocorrencia(7, toRetornoLiquidadoPorConta, "07-Liquidação por Conta"),
    SoDescricao(8, "08-Liquidação por Saldo"),
    Ocorrencia(9, toRetornoBaixado, "09-Baixa de Título"),
    Ocorrencia(10, toRetornoBaixaSolicitada, "10-Baixa Solicitada"),
    Ocorrencia(11, toRetornoTituloEmSer, "11-Titulos em Ser"),
    Ocorrencia(12, toRetornoAbatimentoConcedido, "12-Abatimento Concedido"),
    Ocorrencia(13, toRetornoAbatimentoCancelado, "13-Abatimento Cancelado"),
    Ocorrencia(14, toRetornoVencimentoAlterado, "14-Alteração de Vencimento do Titulo"),
    Ocorrencia(15, toRetornoLiquidadoEmCartorio, "15-Liquidação em Cartório"),
    SoDescricao(16, "16-Confirmação de alteração de juros de mora"),
    Ocorrencia(19, toRetornoRecebimentoInstrucaoProtestar, "19-Confirmação de recebimento de instruções para protesto"),
    SoEscrita(20, toRetornoDebitoEmConta, "20-Débito em Conta"),
    Ocorrencia(21, toRetornoRecebimentoInstrucaoAlterarNomeSacado, "21-Alteração do Nome do Sacado"),
    Ocorrencia(22, toRetornoRecebimentoInstrucaoAlterarEnderecoSacado, "22-Alteração do Endereço do Sacado"),
    Ocorrencia(23, toRetornoEncaminhadoACartorio, "23-Indicação de encaminhamento a cartório"),
    Ocorrencia(24, toRetornoProtestoSustado, "24-Sustar Protesto"),
    Ocorrencia(25, toRetornoJurosDispensados, "25-Dispensar Juros"),
    SoDescricao(26, "26-Alteração do número do título dado pelo Cedente (Seu número) - 10 e 15 posições"),
    Ocorrencia(28, toRetornoManutencaoTituloVencido, "28-Manutenção de titulo vencido"),
    Ocorrencia(31, toRetornoDescontoConcedido, "31-Conceder desconto"),
    SoEscrita(32, toRetornoDescontoCancelado, "32-Não conceder desconto"),
    SoDescricao(33, "33-Retificar desconto"),
    SoDescricao(34, "34-Alterar data para desconto"),
    SoDescricao(35, "35-Cobrar multa"),
    SoDescricao(36, "36-Dispensar multa"),
    SoDescricao(37, "37-Dispensar indexador"),
    SoDescricao(38, "38-Dispensar prazo limite para recebimento"),
    SoDescricao(39, "39-Alterar prazo limite para recebimento"),
    SoEscrita(41, toRetornoAcertoControleParticipante, "41-Alteração do número do controle do participante (25 posições)"),
    SoDescricao(42, "42-Alteração do número do documento do sacado (CNPJ/CPF)"),
    SoDescricao(44, "44-Título pago com cheque devolvido"),
    SoEscrita(46, toRetornoTituloPagoEmCheque, "46-Título pago com cheque, aguardando compensação"),
    SoEscrita(72, toRetornoTipoCobrancaAlterado, "72-Alteração de tipo de cobrança"),
    Ocorrencia(96, toRetornoDespesasProtesto, "96-Despesas de Protesto"),
    Ocorrencia(97, toRetornoDespesasSustacaoProtesto, "97-Despesas de Sustação de Protesto"),
    Ocorrencia(98, toRetornoDebitoCustasAntecipadas, "98-Débito de Custas Antecipadas"),
};

constexpr TTabelaOcorrencias kTabelaOcorrenciasBrasilSicoob{
    .Comum = kOcorrenciasBrasilSicoob,
    .TipoNaoListado = toRetornoOutrasOcorrencias,
    .CodigoNaoListado = "02",
};

constexpr TOcorrenciaBanco kMovimentosBrasilSicoob[] = {
    Ocorrencia(2, toRemessaBaixar),
    Ocorrencia(4, toRemessaConcederAbatimento),
    Ocorrencia(5, toRemessaCancelarAbatimento),
    Ocorrencia(6, toRemessaAlterarVencimento),
    Ocorrencia(7, toRemessaConcederDesconto),
    Ocorrencia(8, toRemessaCancelarDesconto),
    Ocorrencia(9, toRemessaProtestar),
    Ocorrencia(10, toRemessaCancelarInstrucaoProtestoBaixa),
    Ocorrencia(31, toRemessaOutrasOcorrencias),
};
constexpr TTabelaOcorrencias kTabelaMovimentosBrasilSicoob{
    .Comum = kMovimentosBrasilSicoob,
    .TipoNaoListado = toRemessaRegistrar,
    .CodigoNaoListado = "01",
};

constexpr TDadosBanco kDadosBrasilSicoob{
    .Nome = "Banco do Brasil",
    .Numero = 1,
    .Digito = 9,
    .NumeroCorrespondente = 756,
    .TamanhoMaximoNossoNum = 7,
    .TamanhoAgencia = 4,
    .TamanhoConta = 8,
    .TamanhoCarteira = 2,
    .Ocorrencias = &kTabelaOcorrenciasBrasilSicoob,
    .MovimentosLidos = &kTabelaMovimentosBrasilSicoob,
    .MovimentosEscritos = &kTabelaMovimentosBrasilSicoob,
};

constexpr TMotivo kMotivosBaixaBrasilSicoob[] = {
    {0, "00-Solicitada pelo cliente"}, {15, "15-Protestado"}, {90, "90-Baixa automática"}};
constexpr TMotivo kMotivosLiquidacaoBrasilSicoob[] = {{1, "01-Liquidação normal"}, {9, "09-Liquidação em cartório"}};
constexpr TMotivo kMotivosEntradaBrasilSicoob[] = {
    {0, "00-Por meio magnético"},
    {11, "11-Por via convencional"},
    {16, "16-Por alteração do código do cedente"},
    {17, "17-Por alteração da variação"},
    {18, "18-Por alteração de carteira"},
};
// Refused commands: the bank's own wording where it differs from FEBRABAN's.
constexpr TMotivo kMotivosRecusaBrasilSicoob[] = {
    {1, "01 – Código do banco inválido"},
    {6, "06 – Tipo / número de inscrição do Beneficiario inválidos"},
    {8, "08 – Nosso número inválido"},
    {14, "14 - Identificação da distribuição do bloqueto inválida"},
    {19, "19 – Título a cargo de Bancos Correspondentes com vencimento inferior"},
    {31, "31 – Concessão de desconto – já existe desconto anterior"},
    {45, "45 – Nome do Pagador não informado"},
    {60, "60 – Movimento para título não cadastrado"},
    {88, "88 – Arquivo em duplicidade"},
    {99, "99 – Contrato inexistente"},
};

constexpr TEspecieBanco kEspeciesBrasilSicoob[] = {
    {"DM", "02"}, {"LC", "07"}, {"RC", "17"}, {"NP", "12"}, {"NS", "20"}, {"ND", "19"}, {"DS", "04"},
};

// Batch header, CNAB 240 — SICOOB's correspondent layout for Banco do Brasil titles.
constexpr TCampoCnab kHeaderLoteBrasilSicoob[] = {
    {1, 3, '9', "Código do banco correspondente"},
    {4, 7, '9', "Lote de serviço"},
    {8, 8, '9', "Tipo de registro"},
    {9, 9, 'X', "Tipo de operação"},
    {10, 16, '9', "Zeros"},
    {17, 18, 'X', "Brancos"},
    {19, 22, '9', "Agência"},
    {23, 29, '9', "Código de transmissão"},
    {30, 40, '9', "Conta corrente e dígito"},
    {41, 70, 'X', "Brancos"},
    {71, 100, 'X', "Nome da empresa"},
    {101, 180, 'X', "Brancos"},
    {181, 188, '9', "Número remessa"},
    {189, 196, '9', "Data de gravação"},
    {197, 207, '9', "Zeros"},
    {208, 240, 'X', "Brancos"},
};
constexpr TCampoCnab kSegmentoPBrasilSicoob[] = {
    {1, 8, '9', "Banco, lote e tipo de registro"},
    {9, 13, '9', "Número sequencial do registro no lote"},
    {14, 14, 'X', "Código do segmento"},
    {15, 15, 'X', "Branco"},
    {16, 17, '9', "Código de movimento"},
    {18, 40, 'X', "Brancos"},
    {41, 57, '9', "Nosso número com convênio"},
    {58, 58, '9', "Carteira"},
    {59, 60, 'X', "Espécie do título"},
    {61, 61, '9', "Tipo de documento"},
    {62, 62, 'X', "Branco"},
    {63, 77, 'B', "Seu número"},
    {78, 85, '9', "Data de vencimento"},
    {86, 100, '9', "Valor do título"},
    {101, 106, '9', "Zeros"},
    {107, 107, 'X', "Aceite"},
    {108, 109, 'X', "Brancos"},
    {110, 117, '9', "Data de emissão"},
    {118, 118, '9', "Código de juros"},
    {119, 133, '9', "Juros"},
    {134, 142, '9', "Zeros"},
    {143, 150, '9', "Data do desconto"},
    {151, 165, '9', "Valor do desconto"},
    {166, 180, 'X', "Brancos"},
    {181, 195, '9', "Valor do abatimento"},
    {196, 220, 'B', "Número do documento"},
    {221, 221, '9', "Código de protesto"},
    {222, 223, '9', "Dias de protesto"},
    {224, 227, '9', "Zeros"},
    {228, 229, '9', "Código da moeda"},
    {230, 239, '9', "Zeros"},
    {240, 240, '9', "Zero"},
};
constexpr TCampoCnab kSegmentoQBrasilSicoob[] = {
    {1, 8, '9', "Banco, lote e tipo de registro"},
    {9, 13, '9', "Número sequencial do registro no lote"},
    {14, 14, 'X', "Código do segmento"},
    {15, 15, 'X', "Branco"},
    {16, 17, '9', "Código de movimento"},
    {18, 19, '9', "Tipo de inscrição do sacado"},
    {20, 33, '9', "Número de inscrição do sacado"},
    {34, 73, 'B', "Nome do sacado"},
    {74, 113, 'B', "Endereço do sacado"},
    {114, 128, 'B', "Bairro do sacado"},
    {129, 136, '9', "CEP do sacado"},
    {137, 151, 'B', "Cidade do sacado"},
    {152, 153, 'B', "UF do sacado"},
    {154, 155, '9', "Tipo de inscrição do sacador/avalista"},
    {156, 169, 'Z', "Número de inscrição do sacador/avalista"},
    {170, 209, 'X', "Nome do sacador/avalista"},
    {210, 240, 'X', "Brancos"},
};
constexpr TCampoCnab kTrailerLoteBrasilSicoob[] = {
    {1, 8, '9', "Banco, lote e tipo de registro"},
    {9, 17, 'X', "Brancos"},
    {18, 23, '9', "Quantidade de registros do lote"},
    {24, 40, '9', "Valor total dos títulos"},
    {41, 46, '9', "Zeros"},
    {47, 240, 'X', "Brancos"},
};

const TRegistroCnab kRegistrosBrasilSicoob[] = {
    {"Header de lote", 240, Marca240('1'), kHeaderLoteBrasilSicoob},
    {"Segmento P", 240, Marca240('3', 'P'), kSegmentoPBrasilSicoob},
    {"Segmento Q", 240, Marca240('3', 'Q'), kSegmentoQBrasilSicoob},
    {"Trailer de lote", 240, Marca240('5'), kTrailerLoteBrasilSicoob},
};

}  // namespace

TRUViBancoBrasilSICOOB::TRUViBancoBrasilSICOOB(TRUViBanco& owner) : TRUViBancoClass(owner, kDadosBrasilSicoob) {}

std::span<const TRegistroCnab> TRUViBancoBrasilSICOOB::RegistrosCnab() const { return kRegistrosBrasilSicoob; }

std::string TRUViBancoBrasilSICOOB::MontarNossoNumeroConvenio(TRUViTitulo& titulo) {
  return ZerosEsquerda(Cedente().Convenio, 10) + titulo.NossoNumero();
}

std::string TRUViBancoBrasilSICOOB::CalcularDigitoVerificador(TRUViTitulo& titulo) {
  const int r = RestoModulo11(rtl::OnlyNumber(MontarNossoNumeroConvenio(titulo)), true);
  return r == 10 ? "0" : std::to_string(r);
}

std::string TRUViBancoBrasilSICOOB::MontarCampoNossoNumero(TRUViTitulo& titulo) {
  return MontarNossoNumeroConvenio(titulo);
}

std::string TRUViBancoBrasilSICOOB::DefineCampoLivreCodigoBarras(TRUViTitulo& titulo) {
  return "000000" + MontarNossoNumeroConvenio(titulo) + rtl::PadRight(titulo.Carteira(), fpTamanhoCarteira, '0');
}

std::string TRUViBancoBrasilSICOOB::MontarCampoCodigoCedente(TRUViTitulo&) {
  const TRUViCedente& c = Cedente();
  return c.Agencia() + "-" + c.AgenciaDigito + "/" + ZerosEsquerda(std::to_string(InteiroDef(c.Conta(), 0)), 8) + "-" +
         c.ContaDigito;
}

std::string TRUViBancoBrasilSICOOB::TipoOcorrenciaToDescricao(TRUViTipoOcorrencia tipo) {
  return DescricaoDoTipoListado(kTabelaOcorrenciasBrasilSicoob, LayoutRemessa(), tipo);
}

std::string TRUViBancoBrasilSICOOB::CodMotivoRejeicaoToDescricao(TRUViTipoOcorrencia tipo, int codMotivo) {
  switch (tipo) {
    case toRetornoBaixado:
    case toRetornoBaixaSolicitada:
      return TextoMotivo(kMotivosBaixaBrasilSicoob, codMotivo);
    case toRetornoLiquidado:
    case toRetornoLiquidadoEmCartorio:
      return TextoMotivo(kMotivosLiquidacaoBrasilSicoob, codMotivo);
    case toRetornoRegistroConfirmado:
      return TextoMotivo(kMotivosEntradaBrasilSicoob, codMotivo);
    case toRetornoComandoRecusado: {
      if (const TMotivo* m = ProcurarMotivo(kMotivosRecusaBrasilSicoob, codMotivo)) return std::string(m->Texto);
      // 01 to 67, 88 and 99; the others in the FEBRABAN wording.
      if (codMotivo < 1 || codMotivo > 67) return "";
      const std::string texto = TextoMotivo(kMotivosRejeicaoFebraban, codMotivo);
      return texto.empty() ? "" : rtl::IntToStrZero(codMotivo, 2) + " – " + texto;
    }
    default:
      return "";
  }
}

std::string TRUViBancoBrasilSICOOB::GerarRegistroHeader240(int numeroRemessa) {
  const TRUViCedente& c = Cedente();
  const std::string agencia = rtl::OnlyNumber(c.Agencia());
  if (agencia.size() > 4) throw ERUViBoleto("Agência do " + fpNome + " com mais de 4 dígitos: " + agencia);
  return MontarRegistro(kRegistrosBrasilSicoob[0],
                        {std::to_string(fpNumeroCorrespondente), "0000", "1", "R", "0", "", agencia,
                         c.CodigoTransmissao, rtl::OnlyNumber(c.Conta()) + c.ContaDigito, "",
                         rtl::UpperCase(rtl::RemoveAccents(c.NomeCedente)), "", std::to_string(numeroRemessa),
                         DataCnab(Agora(), "ddmmyyyy"), "0", ""});
}

std::string TRUViBancoBrasilSICOOB::GerarRegistroTransacao240(TRUViTitulo& titulo) {
  const TRUViSacado& s = titulo.Sacado;
  const std::string movimento =
      MovimentoDoTitulo(titulo, TipoOcorrenciaToCodRemessa(titulo.OcorrenciaOriginal.Tipo), fpNome);
  titulo.EspecieDoc = CodigoEspecie(kEspeciesBrasilSicoob, titulo.EspecieDoc);
  // Two columns hold the species: another length would shift the record.
  if (rtl::UTF8Length(titulo.EspecieDoc) != 2)
    throw ERUViBoleto("Remessa CNAB 240 do " + fpNome + ", " + IdentificacaoTitulo(titulo) + ": espécie \"" +
                      titulo.EspecieDoc + "\" sem código de 2 caracteres");
  const char* codigoJuros = "1";
  double juros = 0;
  if (titulo.PercentualMulta > 0) {
    codigoJuros = "3";
    juros = titulo.PercentualMulta;
  } else if (titulo.ValorMoraJuros > 0) {
    codigoJuros = "2";
    juros = titulo.ValorMoraJuros;
  }
  const bool desconto = titulo.ValorDesconto > rtl::Currency(0);
  std::string diasProtesto = "00";
  if (titulo.DataProtesto != 0) {
    const int64_t dias = DiasEntre(titulo.Vencimento(), titulo.DataProtesto);
    diasProtesto = DiasCnab(titulo, dias < 0 ? -dias : dias, 2, "DataProtesto");
  }
  const TRUViSacadoAvalista& a = s.SacadoAvalista;
  const int i = IndiceTitulo(titulo);
  std::string endereco = s.Logradouro + ", " + s.Numero;
  if (!s.Complemento.empty()) endereco += ", " + s.Complemento;
  return MontarRegistro(
             kRegistrosBrasilSicoob[1],
             {"00000003", std::to_string(2 * i + 1), "P", "", movimento, "", MontarNossoNumeroConvenio(titulo), "9",
              titulo.EspecieDoc, "2", "", titulo.SeuNumero, DataCnab(titulo.Vencimento(), "ddmmyyyy"),
              Centavos(titulo.ValorDocumento()), "0", titulo.Aceite == atSim ? "A" : "N", "",
              DataCnab(titulo.DataProcessamento, "ddmmyyyy"), codigoJuros, Centavos(juros), "0",
              desconto ? DataCnab(titulo.DataDesconto, "ddmmyyyy") : "0", Centavos(titulo.ValorDesconto), "",
              Centavos(titulo.ValorAbatimento), titulo.NumeroDocumento, diasProtesto == "00" ? "0" : "1", diasProtesto,
              "0", "09", "0", "0"}) +
         "\r\n" +
         MontarRegistro(kRegistrosBrasilSicoob[2],
                        {"00000003", std::to_string(2 * i + 2), "Q", "", movimento,
                         s.Pessoa == pFisica ? "01" : "02", Documento(s.CNPJCPF), s.NomeSacado, endereco, s.Bairro,
                         rtl::OnlyNumber(s.CEP), s.Cidade, s.UF,
                         a.Pessoa == pFisica ? "01" : a.Pessoa == pJuridica ? "02" : "09", a.CNPJCPF, a.NomeAvalista,
                         ""});
}

std::string TRUViBancoBrasilSICOOB::GerarRegistroTrailler240(rtl::TStringList& remessa) {
  rtl::Currency total(0);
  const TListadeBoletos& lista = Boleto().ListadeBoletos();
  for (int i = 0; i < lista.Count(); ++i) total += lista[i].ValorDocumento();
  return MontarRegistro(kRegistrosBrasilSicoob[3],
                        {"00000005", "", std::to_string(2 * remessa.Count()), Centavos(total), "0", ""});
}

bool TRUViBancoBrasilSICOOB::EhTrailerRetorno(std::string_view linha) const {
  return LayoutRemessa() == c240 ? Coluna(linha, 8, 8) == "5" : TRUViBancoClass::EhTrailerRetorno(linha);
}

void TRUViBancoBrasilSICOOB::LerRetorno240(const TLinhasRetorno& retorno) {
  TRUViBoleto& boleto = Boleto();
  const std::string_view header = retorno[0];
  if (Inteiro(header, 1, 3, -1) != fpNumeroCorrespondente) RetornoDeOutroBanco();
  boleto.DataArquivo = Data(retorno, header, 189, 191, 193, 4);
  boleto.NumeroArquivo = static_cast<int>(Inteiro(header, 158, 163));
  const std::string nome = TextoTrim(header, 71, 100);
  const std::string_view lote = retorno[1];
  const std::string documento = Documento(Texto(lote, 136, 149));
  ValidarDadosRetorno("", "", false, documento);
  TRUViCedente& cedente = Cedente();
  cedente.NomeCedente = nome;
  DocumentoCedenteRetorno(documento);
  cedente.TipoInscricao = Inteiro(lote, 134, 135) == 1 ? pFisica : pJuridica;

  boleto.ListadeBoletos().Clear();
  // Own numbers of 20 digits while the file is read; the titles keep the size they were read with.
  TRestaurar<int> tamanho(fpTamanhoMaximoNossoNum);
  fpTamanhoMaximoNossoNum = 20;
  TRUViTitulo* titulo = nullptr;
  for (int i = 1; i < retorno.Count() - 1; ++i) {
    const std::string_view linha = retorno[i];
    if (Coluna(linha, 8, 8) != "3") continue;
    const std::string_view segmento = Coluna(linha, 14, 14);
    if (segmento == "U") {
      if (titulo) LerSegmentoU240(retorno, linha, *titulo);
      continue;
    }
    if (segmento != "T") continue;
    TRUViTitulo& t = boleto.CriarTituloNaLista();
    titulo = &t;
    t.SeuNumero = Texto(linha, 106, 130);
    t.NumeroDocumento = Texto(linha, 60, 74);
    t.SetCarteira(Texto(linha, 58, 59));
    t.SetVencimento(Data(retorno, linha, 75, 77, 79, 4));
    t.SetValorDocumento(Valor(linha, 83, 97));
    t.SetNossoNumero(Texto(linha, 38, 57));
    t.ValorDespesaCobranca = Valor(linha, 200, 214);
    t.OcorrenciaOriginal.Tipo = CodOcorrenciaToTipo(static_cast<int>(Inteiro(linha, 16, 17)));
    for (int coluna = 215; coluna <= 223; coluna += 2) {
      const std::string motivo = Texto(linha, coluna, coluna + 1);
      if (rtl::Trim(motivo).empty()) continue;
      t.MotivoRejeicaoComando.Add(motivo);
      t.DescricaoMotivoRejeicaoComando.Add(
          CodMotivoRejeicaoToDescricao(t.OcorrenciaOriginal.Tipo, static_cast<int>(Inteiro(linha, coluna, coluna + 1))));
    }
  }
}

}  // namespace boleto
